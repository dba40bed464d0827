/*
 * Builds the screen's texts and pictures from a JSON text, laid over a config that starts out
 * holding its defaults. Parse gives each section to a helper that reads into a local value first
 * and writes to the config only after the read has succeeded, so a failed section is logged and
 * its default stays whole. The sections don't depend on each other, and one failure doesn't stop
 * the rest. Load fetches the packaged text and hands it to Parse.
 */
#include "game/scene/ScreenConfig.h"

#include "engine/log/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/Resources.h"
#include "game/core/JsonFields.h"

#include <optional>

namespace dh {

namespace {

constexpr std::string_view TAG = "screen";

// Only logs, for example: "startButton" is missing; default kept. The promise in that message is
// the caller's to keep, by leaving before it writes to its out parameter; return Bad(...) does
// both in one statement.
void Bad(std::string_view what, std::string_view key, const std::string& problem) {
    LogTagged(TAG, std::string(what) + ": \"" + std::string(key) + "\" " + problem + "; default kept");
}

// Returns nullopt with the reader's problem in fault; on success fault is left as it was. Without
// needsId an id in the file is not read, so texts.id stays empty.
std::optional<ScreenButtonTexts> ReadButton(const Json& object, bool needsId, std::string& fault) {
    ScreenButtonTexts texts;
    JsonFieldReader reader(object);
    if (needsId)
        reader.RequiredString("id", texts.id);
    reader.RequiredString("caption", texts.caption).String("icon", texts.icon);
    if (!reader.Ok()) {
        fault = reader.Fault();
        return std::nullopt;
    }
    return texts;
}

// Replaces the whole button or nothing. The file's button is read into fresh texts, so it is never
// mixed with the default's caption or icon.
void Button(const Json& root, std::string_view key, std::string_view what, ScreenButtonTexts& out) {
    auto it = root.find(key);
    if (it == root.end())
        return Bad(what, key, "is missing");
    std::string fault;
    if (std::optional<ScreenButtonTexts> texts = ReadButton(*it, false, fault))
        out = *texts;
    else
        Bad(what, key, fault);
}

// All or nothing: if the third of four entries is bad, the two already read are dropped and the
// default list stays. An empty list counts as a fault too.
void UnitButtons(const Json& root, std::string_view what, std::vector<ScreenButtonTexts>& out) {
    auto it = root.find("unitButtons");
    if (it == root.end() || !it->is_array() || it->empty())
        return Bad(what, "unitButtons", "is not a list of buttons");
    std::vector<ScreenButtonTexts> buttons;
    for (const Json& entry : *it) {
        std::string fault;
        std::optional<ScreenButtonTexts> texts = ReadButton(entry, true, fault);
        if (!texts)
            return Bad(what, "unitButtons", "holds a bad button: " + fault);
        buttons.push_back(*texts);
    }
    out = std::move(buttons);
}

void Window(const Json& root, std::string_view key, std::string_view what, ScreenWindowTexts& out) {
    ScreenWindowTexts texts;
    auto it = root.find(key);
    if (it == root.end())
        return Bad(what, key, "is missing");
    JsonFieldReader reader(*it);
    reader.RequiredString("title", texts.title).RequiredString("button", texts.button);
    if (!reader.Ok())
        return Bad(what, key, reader.Fault());
    out = texts;
}

void Texts(const Json& root, std::string_view what, ScreenTexts& out) {
    auto it = root.find("texts");
    if (it == root.end() || !it->is_object())
        return Bad(what, "texts", "is not an object of lines");
    // Ties each JSON key to the member it fills. A new line in ScreenTexts needs a row here, or
    // the file can't change it.
    const std::pair<const char*, std::string*> lines[] = {
        {"level", &out.level},
        {"islandLeft", &out.islandLeft},
        {"boardFull", &out.boardFull},
        {"tutorialStart", &out.tutorialStart},
        {"tutorialBuy", &out.tutorialBuy},
        {"tutorialMerge", &out.tutorialMerge},
        {"tutorialAgain", &out.tutorialAgain},
        {"islandPay", &out.islandPay},
        {"salePay", &out.salePay},
        {"total", &out.total},
        {"unlocksNext", &out.unlocksNext},
        {"unlockMiner", &out.unlockMiner},
        {"unlockBoat", &out.unlockBoat},
    };
    // Each line gets a reader of its own, so one bad line keeps its default while the others are
    // still taken.
    for (const auto& [key, line] : lines) {
        std::string value;
        if (JsonFieldReader(*it).RequiredString(key, value).Ok())
            *line = std::move(value);
        else
            Bad(what, std::string("texts.") + key, "is not a line of text");
    }
}

} // namespace

ScreenConfig ScreenConfig::Parse(std::string_view text, std::string_view what) {
    ScreenConfig config;
    std::optional<Json> json = ParseJson(text, what);
    if (!json || !json->is_object()) {
        LogTagged(TAG, std::string(what) + ": not a JSON object; defaults kept");
        return config;
    }
    UnitButtons(*json, what, config.unitButtons);
    Button(*json, "nextBoatButton", what, config.nextBoatButton);
    Button(*json, "upgradeButton", what, config.upgradeButton);
    Button(*json, "startButton", what, config.startButton);
    std::string moneyIcon;
    if (JsonFieldReader(*json).RequiredString("moneyIcon", moneyIcon).Ok())
        config.moneyIcon = moneyIcon;
    else
        Bad(what, "moneyIcon", "is not a sprite name");
    std::vector<std::string> pictures;
    // Two names are refused and three accepted. The log message spells the minimum out in words,
    // so it has to change together with MIN_NEXT_BOAT_PICTURES.
    if (!JsonFieldReader(*json).StringList("nextBoatPictures", pictures).Ok() ||
        pictures.size() < MIN_NEXT_BOAT_PICTURES)
        Bad(what, "nextBoatPictures", "is not a list of at least three sprite names");
    else
        config.nextBoatPictures = std::move(pictures);
    Window(*json, "levelCompleteWindow", what, config.levelCompleteWindow);
    Window(*json, "restartWindow", what, config.restartWindow);
    Texts(*json, what, config.texts);
    return config;
}

ScreenConfig ScreenConfig::Load(std::string_view resourceName) {
    std::optional<std::string> text = LoadTextResource(resourceName);
    if (!text) {
        LogTagged(TAG, std::string(resourceName) + ": missing; the screen uses its defaults");
        return {};
    }
    return Parse(*text, resourceName);
}

} // namespace dh
