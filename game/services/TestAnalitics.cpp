/*
 * Formats events as text and passes each to Log as one string, so an event of several lines is
 * still a single call. EntryLines serves the two methods that carry properties: "level number"
 * with the value 3 gives the key on one line and 3 on the next, and an empty map gives nothing.
 */
#include "game/services/TestAnalitics.h"

#include "engine/log/Log.h"

namespace dh {

namespace {

std::string EntryLines(const AnalyticsProperties& properties) {
    std::string text;
    for (const AnalyticsProperties::Entry& e : properties.Entries())
        text += e.key + "\n" + ValueText(e.value) + "\n";
    return text;
}

} // namespace

void TestAnalitics::SendAnalyticsEvent(const std::string& nameEvent) {
    Log(nameEvent);
}

void TestAnalitics::SendAnalyticsEvent(const std::string& nameEvent,
                                       const AnalyticsProperties& dictionaryEvent) {
    Log(nameEvent + "\n" + EntryLines(dictionaryEvent));
}

void TestAnalitics::SendPurchaseEvent(const std::string& nameProduct, double price,
                                      const std::string& currency) {
    Log("Purchase " + nameProduct + " | price = " + ValueText(price) + " | currency " + currency);
}

void TestAnalitics::UpdatePropertyes(const AnalyticsProperties& dict) {
    Log("UpdatePropertyes\n" + EntryLines(dict));
}

} // namespace dh
