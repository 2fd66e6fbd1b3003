// The tax rate to send to the game.
#pragma once

class TOrderScreens;

void ChangeRate(TOrderScreens& screens);
