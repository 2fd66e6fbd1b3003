// Command numbers and help contexts of the planner.
#pragma once

#include "tvcommands.h"

// The planner's own commands.
constexpr int AboutCmd = 101;
// Each command needs a number of its own, since a handler can tell commands apart only by value.
// The numbers run on to 114, then continue in separate groups from 120 and from 130.
constexpr int ChangeCFGCmd = 102;
constexpr int ListPlanetsCmd = 103;
constexpr int ListFleetsCmd = 104;
constexpr int ListStarbasesCmd = 105;
constexpr int ListStatusLinesCmd = 106;
constexpr int ListEmpireLinesCmd = 107;
constexpr int ListReptLinesCmd = 108;
constexpr int BuildOrdersCmd = 109;
constexpr int FleetOrdersCmd = 110;
constexpr int StarbaseOrdersCmd = 111;
constexpr int SaveCmd = 112;
constexpr int ShellCmd = 113;
constexpr int ChangeRateCmd = 114;
constexpr int VGAModeCmd = 120;
constexpr int EGAModeCmd = 121;
constexpr int ListHistoryCmd = 130;
constexpr int HistoryChartCmd = 131;
constexpr int PreviewOrdersCmd = 132;
constexpr int LastReceiptCmd = 133;

// Help contexts: they select the topic of ZDHELP.HLP.
constexpr int hcNocontext = 0;
// The contexts run from 1 to 27 without a gap. Because the number picks the help topic,
// renumbering one here means changing the help file with it.
constexpr int hcControl = 1;
constexpr int hcAbout = 2;
constexpr int hcConfiguration = 3;
constexpr int hcShell = 4;
constexpr int hcSave = 5;
constexpr int hcQuit = 6;
constexpr int hcGeneral = 7;
constexpr int hcReports = 8;
constexpr int hcStatus = 9;
constexpr int hcEmpires = 10;
constexpr int hcPlanet = 11;
constexpr int hcListPlanets = 12;
constexpr int hcBuildOrders = 13;
constexpr int hcChangeRate = 14;
constexpr int hcFleet = 15;
constexpr int hcListFleets = 16;
constexpr int hcFleetOrders = 17;
constexpr int hcStarbase = 18;
constexpr int hcListStarbases = 19;
constexpr int hcMoveStarbase = 20;
constexpr int hcViewMap = 21;
constexpr int hcVGAMode = 22;
constexpr int hcEGAMode = 23;
constexpr int hcHistory = 24;
constexpr int hcHistoryChart = 25;
constexpr int hcPreviewOrders = 26;
constexpr int hcLastReceipt = 27;
// Must name the highest context: a new one goes after hcLastReceipt with the next number, and this
// line then has to point to it.
constexpr int LastHelpContext = hcLastReceipt;
