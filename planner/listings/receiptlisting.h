// The last output phase's receipt as a listing: the lines at the end of RECEIPT.ZDH.
#pragma once

#include "displayparms.h"

extern const char ReceiptHeading[];
extern const char NoReceiptText[];

// Reads RECEIPT.ZDH now and lists its receipt; each window keeps the lines it opened with.
void FillReceiptList(DISPLAYPARMS& list);
