#pragma once

#include "game/services/AnalyticsProperties.h"

#include <string>

namespace dh {

// A sink of analytics events. The dispatcher hands every event to each registered sink.
class Analitics {
public:
    virtual ~Analitics() = default;

    virtual void SendAnalyticsEvent(const std::string& nameEvent) = 0;
    virtual void SendAnalyticsEvent(const std::string& nameEvent,
                                    const AnalyticsProperties& dictionaryEvent) = 0;
    // price: an amount of `currency`.
    virtual void SendPurchaseEvent(const std::string& nameProduct, double price,
                                   const std::string& currency) = 0;
    virtual void UpdatePropertyes(const AnalyticsProperties& dict) = 0;
};

} // namespace dh
