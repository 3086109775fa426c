/*
 * Takes seconds from GameHelper and derives days by integer division: 86399 gives 0, 86400 gives
 * 1.
 */
#include "game/foundation/TimeSupport.h"

#include "game/foundation/GameHelper.h"

namespace kelvora {

int32_t TimeSupport::CurrentTimeInSecond() { return GameHelper::CurrentTimeInSecond(); }

int32_t TimeSupport::GetDayCurrent() { return CurrentTimeInSecond() / 86400; }

}  // namespace kelvora
