// The build: the capture file becomes the records.
#pragma once

// INPUT.ZDH -> records; REPORT.ZDH, CONFIG.ZDH, DATABASE.ZDH written together.
void BuildBase();
