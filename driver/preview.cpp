// The preview of the output phase: its orders and keystrokes from DATABASE.ZDH, printed on
// standard output. No line is opened and no file written.
#include <cstdio>
#include <string>

#include "orderplan.h"
#include "preview.h"
#include "previewtext.h"
#include "yearorders.h"
#include "zdhinout.h"

void PreviewOrders(bool json) {
  // CONFIG.ZDH only when it is there: reading it otherwise would write one.
  std::FILE* config = std::fopen("CONFIG.ZDH", "rt");
  if (config) {
    std::fclose(config);
    LoadCFGData();
  }
  LoadBase();
  // The kinds of the orders an earlier run of this year gave: the read-back counts them.
  OrdersOfYear earlier;
  const OrderPlan plan = PlanOrders(EarlierRunsOf(CurrYear, earlier) ? KindsOf(earlier.orders)
                                                                     : std::vector<OrderKind>{});
  if (json) {
    std::fputs(PreviewJson(plan).c_str(), stdout);
    return;
  }
  if (plan.orders > 0 && config)
    std::printf("Orders of DATABASE.ZDH for %d, as the output phase sends them:\n\n", CurrYear);
  else if (plan.orders > 0)
    std::printf("Orders of DATABASE.ZDH, as the output phase sends them:\n\n");
  for (const std::string& line : PreviewLines(plan)) std::printf("%s\n", line.c_str());
}
