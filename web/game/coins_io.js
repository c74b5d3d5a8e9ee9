// The game's standard streams in the page. Each write goes to the page's
// streams whole, as views of the game's memory, which the streams copy
// before the game goes on; a read waits, without spinning, until the page
// has a line for it, and gets at most that one line, as from a terminal.
// The page sets Module.streams: write(fd, bytes) and read(capacity), the
// latter a promise of at most capacity bytes, none at the end of input.
mergeInto(LibraryManager.library, {
  fd_write: function (fd, iov, iovcnt, pnum) {
    var total = 0;
    for (var i = 0; i < iovcnt; i++) {
      var base = HEAPU32[(iov + i * 8) >> 2];
      var length = HEAPU32[(iov + i * 8 + 4) >> 2];
      if (length > 0) {
        Module['streams']['write'](fd, HEAPU8.subarray(base, base + length));
      }
      total += length;
    }
    HEAPU32[pnum >> 2] = total;
    return 0;
  },
  fd_read: function (fd, iov, iovcnt, pnum) {
    return Asyncify.handleSleep(function (wakeUp) {
      var capacity = 0;
      for (var i = 0; i < iovcnt; i++) {
        capacity += HEAPU32[(iov + i * 8 + 4) >> 2];
      }
      Module['streams']['read'](capacity).then(function (bytes) {
        var at = 0;
        for (var j = 0; j < iovcnt && at < bytes.length; j++) {
          var base = HEAPU32[(iov + j * 8) >> 2];
          var part = bytes.subarray(at, at + HEAPU32[(iov + j * 8 + 4) >> 2]);
          HEAPU8.set(part, base);
          at += part.length;
        }
        HEAPU32[pnum >> 2] = at;
        wakeUp(0);
      });
    });
  },
});
