/*
 * Holds the fixed texts the order editors show when they refuse an entry, and turns a message
 * number into its text.
 */
#include "ordermessages.h"

// Position sets the number: index 5, the coordinates text, is message 6, which the starbase editor
// uses as BadCoordinates. A text inserted earlier would shift every later number.
const char* const ErrorMsg[NumErrorMsgs] = {
    "A detach value exceeds number of units in fleet.",
    "The mission requires a combat ship in the fleet.",
    "The mission requires a loaded Troop Transport.",
    "The mission requires a Scout ship in the fleet.",
    "The mission requires an ETAC ship in the fleet.",
    "X or Y coordinates not valid.",
    "Join to fleet number not valid or not specified.",
    "ROE must be 0 to 10.",
    "Load TTs value exceeds number of empty TTs in fleet.",
    "Unload TTs value exceeds number of full TTs in fleet.",
    "Negative values not allowed.",
    "Can not detach from newly formed fleet.",
    "Starbase number not valid.",
    "Sector does not contain a planet.",
    "Can not join to newly formed fleet.",
    "Build points exceed available points.",
    "Negative or excessive build value.",
};

// A number outside the table, 0 included, gives an empty string instead of an out-of-range read.
const char* OrderMessage(int n) { return n >= 1 && n <= NumErrorMsgs ? ErrorMsg[n - 1] : ""; }
