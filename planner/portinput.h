// The serial port number typed into "Change Port".
#pragma once

// The port the text names, or 0 when it is not a port from 1 to 4.
int PortFromText(const char* text);
