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

// The bytes with each line end turned into CR LF, as a terminal's line
// discipline turns them (ONLCR).
export function withCrLf(bytes) {
  let lineEnds = 0;
  for (let i = 0; i < bytes.length; i++) {
    lineEnds += bytes[i] === kLineFeed ? 1 : 0;
  }
  const text = new Uint8Array(bytes.length + lineEnds);
  for (let i = 0, at = 0; i < bytes.length; i++) {
    if (bytes[i] === kLineFeed) {
      text[at++] = kCarriageReturn;
    }
    text[at++] = bytes[i];
  }
  return text;
}

// What one read of at most capacity bytes takes of the lines handed over
// (each an array of bytes, in order), as a terminal gives it: the first
// line, or as much of it as fits, the rest left for the next read.
export function takeLine(lines, capacity) {
  const line = lines[0];
  if (line.length <= capacity) {
    lines.shift();
    return Uint8Array.from(line);
  }
  lines[0] = line.slice(capacity);
  return Uint8Array.from(line.slice(0, capacity));
}
