// The order message table of the editors, numbered from 1.
#pragma once

constexpr int NumErrorMsgs = 17;
extern const char* const ErrorMsg[NumErrorMsgs];

// Message number n (1 to 17).
const char* OrderMessage(int n);
