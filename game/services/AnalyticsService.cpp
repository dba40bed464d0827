/*
 * Holds the one replaceable service in a function-local static, which Current() tests on each
 * call, falling back to the JSON lines service while it is null.
 */
#include "game/services/AnalyticsService.h"

#include "game/services/JsonLinesAnalytics.h"

#include <utility>

namespace dh {

namespace {

std::unique_ptr<AnalyticsService>& Installed() {
    static std::unique_ptr<AnalyticsService> installed;
    return installed;
}

} // namespace

AnalyticsService& AnalyticsService::Current() {
    static JsonLinesAnalytics fallback;
    if (Installed())
        return *Installed();
    return fallback;
}

void AnalyticsService::Install(std::unique_ptr<AnalyticsService> service) {
    Installed() = std::move(service);
}

} // namespace dh
