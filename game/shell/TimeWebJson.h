// The web time service's answer: milliseconds since 1970-01-01 UTC. A plain record read by TimerWebSync.
#pragma once

#include "platform/json/JsonRecord.h"

namespace Mirelock::Web {

struct TimeWebJson {
    double time = 0;
    static void Fields(Platform::FieldTable<TimeWebJson>& t) { t.Field("time", &TimeWebJson::time); }
};

}  // namespace Mirelock::Web
