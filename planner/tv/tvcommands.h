// Commands of the text UI library: the ones that end a modal dialog and those the program uses.
#pragma once

constexpr int cmQuit = 1;
constexpr int cmMenu = 3;
constexpr int cmClose = 4;
constexpr int cmHelp = 9;
constexpr int cmOK = 10;
constexpr int cmCancel = 11;
constexpr int cmYes = 12;
constexpr int cmNo = 13;
