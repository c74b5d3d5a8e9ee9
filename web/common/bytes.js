// Bytes as the game writes and reads them, with nothing of the page: the
// parts of the page that a test can run without a browser.

export const kLineFeed = 10;
export const kCarriageReturn = 13;

// The pieces of bytes as one.
export function joined(pieces) {
  const all = new Uint8Array(pieces.reduce((size, piece) => size + piece.length, 0));
  let at = 0;
  for (const piece of pieces) {
    all.set(piece, at);
    at += piece.length;
  }
  return all;
}

// What one read of at most capacity bytes takes of the lines handed over
// (each an array of bytes, in order), as a terminal gives it: the first
// line, or as much of it as fits, the rest left for the next read. The
// rest is a view of the line, not a copy: a pasted line of megabytes, read
// a thousand bytes at a time, would otherwise be copied a thousand times.
export function takeLine(lines, capacity) {
  const line = lines[0] instanceof Uint8Array ? lines[0] : Uint8Array.from(lines[0]);
  if (line.length <= capacity) {
    lines.shift();
    return line.slice();
  }
  lines[0] = line.subarray(capacity);
  return line.slice(0, capacity);
}

const kSpace = 32;
const kBackspace = 8;
// The padding that moves a word to the next row is written concealed (SGR
// 8, undone by SGR 28), so that the screen's text can leave it out.
const kPaddingStart = [27, 91, 56, 109];
const kPaddingEnd = [27, 91, 50, 56, 109];

// The game's bytes (line ends as LF) as a terminal of the given width
// should show them from the given column: a word that would run past the
// end of a row, and fits in a row, begins the next one, the rest of the row
// filled with concealed spaces, so that the terminal wraps there and no
// word is broken across rows. A word is a run of bytes other than spaces
// and line ends; each byte that is not a UTF-8 continuation takes a cell.
// Returns the bytes to write and the column they end at.
export function wrappedAtSpaces(bytes, startColumn, columns) {
  const fitting = columnIfFitting(bytes, startColumn, columns);
  if (fitting !== null) {
    return { bytes, column: fitting };
  }
  const out = [];
  let column = startColumn;
  for (let i = 0; i < bytes.length;) {
    const byte = bytes[i];
    if (byte === kLineFeed || byte === kCarriageReturn) {
      column = 0;
      out.push(byte);
      i++;
      continue;
    }
    if (byte === kBackspace) {
      column = Math.max(0, Math.min(column, columns) - 1);
      out.push(byte);
      i++;
      continue;
    }
    if (byte <= kSpace) {
      // a space takes a cell, on the next row once this one is full; other
      // control bytes take none
      if (byte === kSpace) {
        column = column >= columns ? 1 : column + 1;
      }
      out.push(byte);
      i++;
      continue;
    }
    let end = i;
    let width = 0;
    while (end < bytes.length && bytes[end] > kSpace) {
      width += (bytes[end] & 0xc0) === 0x80 ? 0 : 1;
      end++;
    }
    if (column > 0 && column < columns && column + width > columns && width <= columns) {
      out.push(...kPaddingStart);
      for (let pad = column; pad < columns; pad++) {
        out.push(kSpace);
      }
      out.push(...kPaddingEnd);
      column = columns;
    }
    for (let at = i; at < end; at++) {
      out.push(bytes[at]);
    }
    // past the end of a row, the terminal goes on on the next
    column = column >= columns ? width : column + width;
    while (column > columns) {
      column -= columns;
    }
    i = end;
  }
  return { bytes: Uint8Array.from(out), column };
}

// The column the bytes end at if no line of them runs past the end of a
// row, or else null: then they need no padding (at 80 columns, the game's
// lines never do). A line of no more bytes than the cells left in its row
// fits, since a byte takes at most a cell: only longer ones are counted.
function columnIfFitting(bytes, startColumn, columns) {
  let column = startColumn;
  let from = 0;
  for (let end = bytes.indexOf(kLineFeed); end !== -1; end = bytes.indexOf(kLineFeed, end + 1)) {
    if (end - from > columns - column && columnOfLine(bytes, from, end, column, columns) === null) {
      return null;
    }
    column = 0;
    from = end + 1;
  }
  return columnOfLine(bytes, from, bytes.length, column, columns);
}

// The column the bytes from..end end at, from the given column, or null
// once one runs past the end of a row.
function columnOfLine(bytes, from, end, startColumn, columns) {
  let column = startColumn;
  for (let i = from; i < end; i++) {
    const byte = bytes[i];
    if (byte === kCarriageReturn) {
      column = 0;
    } else if (byte === kBackspace) {
      column = Math.max(0, column - 1);
    } else if (byte >= kSpace && (byte & 0xc0) !== 0x80 && ++column > columns) {
      return null;
    }
  }
  return column;
}
