// The message sent once every ten game years to every other empire.
#pragma once

bool AnnouncementDue();    // CurrYear ends in 5 and differs from Year
void IssueAnnouncement();
