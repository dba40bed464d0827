/*
 * Reads sound effects and music scores from JSON into the structs that the synth and the mixer
 * take, checking ranges on the way. Fields wraps one JSON object and keeps its first fault; a
 * nested object or list entry is read on its own, and its fault is passed up as text behind the
 * outer field's name. The two parse functions at the end log that text. There a fault costs
 * ParseSoundAssets one sound, but costs ParseMusicScore the whole score.
 */
#include "engine/audio/SoundAssets.h"

#include "engine/log/Log.h"
#include "engine/storage/Json.h"
#include "engine/text/NumberText.h"

#include <cmath>
#include <set>

namespace dh {

namespace {

constexpr std::string_view TAG = "audio";
// Bounds each time field of a layer by itself. Start, length and release add up, so a layer can
// end as late as 30 seconds.
constexpr float MAX_SECONDS = 10.0f;
// Also the cap on the voices of a music score.
constexpr size_t MAX_LAYERS = 16;
constexpr size_t MAX_NOTES = 512;

// Reads the fields of one object; the first fault is kept and the caller drops the entry.
class Fields {
public:
    // Holds a reference, so the JSON must outlive the reader. A value that is not an object is at
    // fault from the start, which keeps Find from searching it.
    explicit Fields(const Json& o) : object(o) {
        if (!object.is_object())
            fault = "is not an object";
    }

    // An absent key leaves `out` alone, which is how the defaults of the structs survive. A bad
    // value leaves it alone too and records the fault.
    Fields& Number(std::string_view key, float& out, float low, float high) {
        auto it = Find(key);
        if (!it)
            return *this;
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < low ||
            it->get<double>() > high)
            return Fail(key, "is not a number from " + ShortestText(low) + " to " + ShortestText(high));
        out = it->get<float>();
        return *this;
    }
    // 0 (the field's "off"), or a number from low to high.
    Fields& ZeroOr(std::string_view key, float& out, float low, float high) {
        auto it = Find(key);
        if (!it)
            return *this;
        // NaN and infinity fail the range comparisons, so they need no test of their own.
        if (!it->is_number() ||
            !(it->get<double>() == 0.0 || (it->get<double>() >= low && it->get<double>() <= high)))
            return Fail(key, "is not 0 or a number from " + ShortestText(low) + " to " + ShortestText(high));
        out = it->get<float>();
        return *this;
    }
    Fields& Whole(std::string_view key, int& out, int low, int high) {
        auto it = Find(key);
        if (!it)
            return *this;
        int v = 0;
        if (!AsInt(*it, v) || v < low || v > high)
            return Fail(key,
                        "is not a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        out = v;
        return *this;
    }
    // Goes through Whole, so a seed read from the file is 1 to 1073741824 and fits an int. When
    // the key is absent or bad, the old value makes the trip to int and back unchanged.
    Fields& Seed(std::string_view key, uint32_t& out) {
        int v = static_cast<int>(out);
        Whole(key, v, 1, 1 << 30);
        out = static_cast<uint32_t>(v);
        return *this;
    }
    // Names match exactly, case included. A value that is not a string ends in the same fault as
    // an unknown name. N is deduced from the table, so a table can grow without a change here.
    template <class E, size_t N>
    Fields& Choice(std::string_view key, E& out, const std::pair<std::string_view, E> (&choices)[N]) {
        auto it = Find(key);
        if (!it)
            return *this;
        if (it->is_string())
            for (const auto& [name, value] : choices)
                if (it->template get<std::string>() == name) {
                    out = value;
                    return *this;
                }
        return Fail(key, "is not one of the known names");
    }
    // Null means either that the key is absent or that a fault is already set. The second case
    // turns the rest of a chain into no-ops after the first fault; a caller that requires the key
    // has to check Ok as well.
    const Json* Find(std::string_view key) {
        if (!Ok())
            return nullptr;
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    // Does nothing once a fault is set, so callers may report a follow-on problem without hiding
    // the first one.
    Fields& Fail(std::string_view key, const std::string& problem) {
        if (Ok())
            fault = std::string("\"").append(key).append("\" ").append(problem);
        return *this;
    }
    bool Ok() const { return fault.empty(); }
    const std::string& Fault() const { return fault; }

private:
    const Json& object;
    std::string fault;
};

constexpr std::pair<std::string_view, Waveform> WAVES[] = {{"sine", Waveform::Sine},
                                                           {"triangle", Waveform::Triangle},
                                                           {"square", Waveform::Square},
                                                           {"saw", Waveform::Saw},
                                                           {"noise", Waveform::Noise}};
constexpr std::pair<std::string_view, FilterKind> FILTERS[] = {{"none", FilterKind::None},
                                                               {"lowpass", FilterKind::LowPass},
                                                               {"highpass", FilterKind::HighPass},
                                                               {"bandpass", FilterKind::BandPass}};
constexpr std::pair<std::string_view, AudioBus> BUSES[] = {{"effects", AudioBus::Effects},
                                                           {"music", AudioBus::Music}};

// The fault of the layer, or empty when it read.
std::string ReadLayer(const Json& json, SynthLayer& layer) {
    // The layer is filled in place, so after a fault it is a mix of read and default values;
    // callers must go by the returned text.
    Fields f(json);
    f.Choice("wave", layer.wave, WAVES)
        .Number("start", layer.start, 0.0f, MAX_SECONDS)
        .Number("frequency", layer.frequency, 20.0f, 20000.0f)
        .Number("duty", layer.duty, 0.05f, 0.95f)
        .Number("attack", layer.attack, 0.0f, MAX_SECONDS)
        .Number("decay", layer.decay, 0.0f, MAX_SECONDS)
        .Number("sustain", layer.sustain, 0.0f, 1.0f)
        .Number("length", layer.length, 0.0f, MAX_SECONDS)
        .Number("release", layer.release, 0.0f, MAX_SECONDS)
        .Number("gain", layer.gain, 0.0f, 1.0f)
        .Seed("seed", layer.seed)
        .ZeroOr("slideTo", layer.slideTo, 20.0f, 20000.0f);
    if (const Json* filter = f.Find("filter")) {
        Fields ff(*filter);
        ff.Choice("kind", layer.filter.kind, FILTERS)
            .Number("cutoff", layer.filter.cutoff, 20.0f, 20000.0f)
            .Number("resonance", layer.filter.resonance, 0.5f, 12.0f)
            .ZeroOr("cutoffEnd", layer.filter.cutoffEnd, 20.0f, 20000.0f);
        // Faults nest by prefix: an unknown filter kind in the third layer of a sound reads
        // "layers" entry 2: "filter" "kind" is not one of the known names.
        if (!ff.Ok())
            f.Fail("filter", ff.Fault());
    }
    return f.Fault();
}

std::optional<SoundAsset> ReadSound(const Json& json, std::string& fault) {
    SoundAsset sound;
    Fields f(json);
    // If the JSON is not an object, Find gives null here as well, and Fail then keeps the earlier
    // fault instead of blaming the name.
    if (const Json* name = f.Find("name"); name && name->is_string() && !name->get<std::string>().empty())
        sound.name = name->get<std::string>();
    else
        f.Fail("name", "is not a name");
    f.Choice("bus", sound.settings.bus, BUSES)
        .Number("volume", sound.settings.volume, 0.0f, 2.0f)
        .Whole("maxVoices", sound.settings.maxVoices, 1, Mixer::MAX_VOICES)
        .Number("pitchVariation", sound.settings.pitchVariation, 0.0f, 0.5f)
        .Number("gain", sound.synth.gain, 0.0f, 4.0f);
    const Json* layers = f.Find("layers");
    // The loop below dereferences `layers` only while the reader is Ok, and this check is what
    // ties Ok to a list that is really there.
    if (f.Ok() && (!layers || !layers->is_array() || layers->empty() || layers->size() > MAX_LAYERS))
        f.Fail("layers", "is not a list of 1 to " + std::to_string(MAX_LAYERS) + " layers");
    for (size_t i = 0; f.Ok() && i < layers->size(); ++i) {
        SynthLayer layer;
        if (std::string why = ReadLayer((*layers)[i], layer); !why.empty())
            f.Fail("layers", "entry " + std::to_string(i) + ": " + why);
        // A layer that failed is added too, but the loop then stops and the whole sound is dropped
        // below.
        sound.synth.layers.push_back(layer);
    }
    fault = f.Fault();
    if (!f.Ok())
        return std::nullopt;
    return sound;
}

// "C3:2 G3:1 R:1"; the fault, or empty.
std::string ReadNotes(const std::string& text, std::vector<MusicNote>& notes) {
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        size_t end = text.find(' ', at);
        std::string_view token(text.data() + at, (end == std::string::npos ? text.size() : end) - at);
        at = end == std::string::npos ? text.size() : end;
        size_t colon = token.find(':');
        MusicNote note;
        // Without a colon this is the whole token; the check that follows returns before the name
        // is used.
        std::string_view name = token.substr(0, colon);
        if (colon == std::string_view::npos)
            return "note \"" + std::string(token) + "\" has no \":beats\"";
        // strtof needs a terminated string, which a view into the middle of the text is not.
        std::string beats(token.substr(colon + 1));
        char* stop = nullptr;
        note.beats = std::strtof(beats.c_str(), &stop);
        // The number has to fill the rest of the token, so "C3:2x" is refused. The range is
        // written as a negated test so that NaN, which strtof accepts as text, is refused too.
        if (beats.empty() || *stop != '\0' || !(note.beats > 0.0f && note.beats <= 64.0f))
            return "note \"" + std::string(token) + "\" does not last 0 to 64 beats";
        // A rest keeps the default frequency of 0, for which RenderMusicLoop mixes nothing but
        // still moves on by its beats.
        if (name != "R") {
            std::optional<float> frequency = NoteFrequency(name);
            if (!frequency)
                return "note \"" + std::string(token) + "\" is not a note name";
            note.frequency = *frequency;
        }
        if (notes.size() >= MAX_NOTES)
            return "has more than " + std::to_string(MAX_NOTES) + " notes";
        notes.push_back(note);
    }
    return notes.empty() ? "has no notes" : "";
}

} // namespace

std::vector<SoundAsset> ParseSoundAssets(std::string_view text, std::string_view what) {
    std::vector<SoundAsset> out;
    std::optional<Json> json = ParseJson(text, what);
    if (!json)
        return out;
    auto sounds = json->is_object() ? json->find("sounds") : json->end();
    // The order matters: the iterator may be dereferenced only after it is known not to be the
    // end.
    if (!json->is_object() || sounds == json->end() || !sounds->is_array()) {
        LogTagged(TAG, std::string(what) + ": no \"sounds\" list; no sounds");
        return out;
    }
    std::set<std::string, std::less<>> names;
    for (size_t i = 0; i < sounds->size(); ++i) {
        std::string fault;
        std::optional<SoundAsset> sound = ReadSound((*sounds)[i], fault);
        // Only a sound that read without fault claims its name, so a broken entry does not block a
        // later one of the same name.
        if (sound && !names.insert(sound->name).second)
            fault = "\"name\" \"" + sound->name + "\" is taken by an earlier sound";
        // An empty fault means that ReadSound returned a sound and its name was new, so `sound`
        // can be dereferenced below.
        if (!fault.empty()) {
            LogTagged(TAG, std::string(what) + ": sound " + std::to_string(i) + " " + fault + "; left out");
            continue;
        }
        out.push_back(std::move(*sound));
    }
    return out;
}

std::optional<MusicScore> ParseMusicScore(std::string_view text, std::string_view what) {
    std::optional<Json> json = ParseJson(text, what);
    if (!json)
        return std::nullopt;
    MusicScore score;
    Fields f(*json);
    f.Number("tempo", score.tempo, 30.0f, 240.0f).Number("gain", score.gain, 0.0f, 4.0f);
    const Json* voices = f.Find("voices");
    if (f.Ok() && (!voices || !voices->is_array() || voices->empty() || voices->size() > MAX_LAYERS))
        f.Fail("voices", "is not a list of 1 to " + std::to_string(MAX_LAYERS) + " voices");
    for (size_t i = 0; f.Ok() && i < voices->size(); ++i) {
        MusicVoice voice;
        Fields v((*voices)[i]);
        const Json* tone = v.Find("tone");
        // The tone may be left out, and the voice then plays on the default layer; the notes are
        // required.
        if (tone) {
            if (std::string why = ReadLayer(*tone, voice.tone); !why.empty())
                v.Fail("tone", why);
        }
        // After a bad tone this is null and the checks below are skipped, so the tone's fault is
        // the one reported.
        const Json* notes = v.Find("notes");
        if (v.Ok() && (!notes || !notes->is_string()))
            v.Fail("notes", "is not a string of notes");
        if (v.Ok())
            if (std::string why = ReadNotes(notes->get<std::string>(), voice.notes); !why.empty())
                v.Fail("notes", why);
        if (!v.Ok())
            f.Fail("voices", "entry " + std::to_string(i) + ": " + v.Fault());
        score.voices.push_back(std::move(voice));
    }
    if (!f.Ok()) {
        LogTagged(TAG, std::string(what) + ": " + f.Fault() + "; no music");
        return std::nullopt;
    }
    return score;
}

} // namespace dh
