#pragma once

// A limit on file size (ulimit -f) stops a process that writes past it with SIGXFSZ, unless the
// process ignores that signal; the write then fails with EFBIG like a write to a full disk, and
// every writer here (the draft database, the preferences, the picture folder) already handles
// such failures without losing what was stored.
namespace FileSizeLimit {
// Call once at start, before any thread writes a file.
void failWritesInsteadOfStopping();
} // namespace FileSizeLimit
