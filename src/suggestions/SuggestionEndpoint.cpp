#include "suggestions/SuggestionEndpoint.h"

#include "core/DataModule.h"
#include "core/FixedPoint.h"

#include <algorithm>
#include <limits>

namespace suggestions {

SuggestionEndpoint ReadEndpoint(const DataModule &data)
{
    SuggestionEndpoint endpoint{data.ReadMachineSetting(kEndpointKey).trimmed(), kDefaultTimeout};
    const qint64 tenThousandths =
        core::fixedpoint::parse(data.ReadMachineSetting(kTimeoutKey).toLatin1());
    if (tenThousandths > 0)
        // A timer counts milliseconds in an int.
        endpoint.timeout = std::chrono::milliseconds(
            std::clamp<qint64>(tenThousandths / 10, 1, std::numeric_limits<int>::max()));
    return endpoint;
}

} // namespace suggestions
