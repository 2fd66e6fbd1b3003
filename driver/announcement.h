// The message sent once every ten game years to every other empire.
#pragma once

bool AnnouncementDue();      // CurrYear ends in 5 and differs from Year
// The player may turn it off: ZDH_ANNOUNCEMENT set to anything but "on" (or empty).
bool AnnouncementWanted();
void IssueAnnouncement();    // nothing but a line on the screen when it is turned off
