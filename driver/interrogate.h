// The input phase.
#pragma once

// Walk the game's menus, record the capture, build the database, the announcement, leave.
void Interrogate();
