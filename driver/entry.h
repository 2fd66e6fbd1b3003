// The driver's entry: argument or menu, the baud entry.
#pragma once

int DriverMain(int argc, char** argv);  // the program; returns its exit status
void Prompt();                          // the menu of the phases
void GetBaudRate();
void GetInputLine(int MaxChar);         // a line typed into InputLine
