#pragma once

#include "game/services/Analitics.h"

namespace dh {

// The sink that writes every event to the diagnostic log, one message per call.
class TestAnalitics : public Analitics {
public:
    // The name alone.
    void SendAnalyticsEvent(const std::string& nameEvent) override;
    // The name and a line break, then the key and the value of every entry, each
    // followed by a line break.
    void SendAnalyticsEvent(const std::string& nameEvent,
                            const AnalyticsProperties& dictionaryEvent) override;
    // "Purchase <product> | price = <price> | currency <currency>".
    void SendPurchaseEvent(const std::string& nameProduct, double price,
                           const std::string& currency) override;
    // "UpdatePropertyes" and a line break, then the entries as above.
    void UpdatePropertyes(const AnalyticsProperties& dict) override;
};

} // namespace dh
