/*
 * Accepts 1 to 4; empty text reads as 0.
 */
#include "portinput.h"

#include "numbers.h"

int PortFromText(const char* text) {
  const int port = ReadNumber(text);
  return port >= 1 && port <= 4 ? port : 0;
}
