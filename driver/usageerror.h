// A command line zdhinout does not take: one line saying what is wrong, the usage line, and
// UsageStatus, before any file or the line is touched.
#pragma once

// Not 2: that is the receipt's "an order was not taken".
constexpr int UsageStatus = 4;

// `who`: "zdhinout" or "zdhinout history"...; `what` and `arg` the fault, such as
// "unrecognized option" and "--bogus" (arg may be null). Returns UsageStatus.
int UsageError(const char* who, const char* what, const char* arg, const char* usage);
