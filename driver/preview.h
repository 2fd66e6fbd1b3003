// The preview of the output phase.
#pragma once

// The output phase's orders and keystrokes shown, nothing sent: as text, or as JSON.
void PreviewOrders(bool json);
