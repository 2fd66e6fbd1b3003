// The modem's carrier on the open port, as the UART's modem status register shows it.
#pragma once

// True once the carrier has dropped: it was up on this port (or the register says it changed)
// and is down now. A line that never had a carrier (no DCD wired) never loses it.
bool CarrierLost();
