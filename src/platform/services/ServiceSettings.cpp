/*
 * Turns a parsed JSON object into ServiceSettings, starting from the values the caller already
 * has. Read walks the sections through nested ObjectReaders, which check each value's type and
 * record the keys they were asked for; Finish then rejects any key left over. The first problem
 * throws a SettingsError carrying the key path, which ParseServiceSettings turns into false and a
 * message. It works on a copy, so the caller's settings change only after the whole object has
 * passed. LoadServiceSettings adds the file handling and logging, and falls back to the defaults.
 */
#include "platform/services/ServiceSettings.h"

#include <cmath>
#include <set>
#include <stdexcept>

#include "platform/app/Log.h"
#include "platform/data/FieldCodec.h"

namespace platform::services {

namespace {

// A type of its own, so that ParseServiceSettings catches just the refusals raised here and lets
// other exceptions pass through.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Walks one object of the file: every key must be known and of its type.
class ObjectReader {
public:
    ObjectReader(const data::Json& json, std::string path) : json_(json), path_(std::move(path)) {
        // Take and Finish rely on this check: they look up and walk json_ as an object.
        if (!json_.is_object())
            Fail(path_, std::string("expected an object, got ") + data::JsonKind(json_));
    }

    void Bool(const char* key, bool& out) {
        if (const data::Json* v = Take(key)) {
            if (!v->is_boolean())
                Fail(At(key), std::string("expected true or false, got ") + data::JsonKind(*v));
            out = v->get<bool>();
        }
    }
    void Seconds(const char* key, double& out, bool allowNegative = false) {
        if (const data::Json* v = Take(key)) {
            if (!v->is_number())
                Fail(At(key),
                     std::string("expected a number of seconds, got ") + data::JsonKind(*v));
            const double d = v->get<double>();
            // allowNegative lifts the sign check alone; infinities and NaN fail either way. It is
            // for settings where a negative value means "never" or "off".
            if (!std::isfinite(d) || (!allowNegative && d < 0))
                Fail(At(key), "expected a number of seconds, 0 or more");
            out = d;
        }
    }
    void Number(const char* key, double& out) {
        if (const data::Json* v = Take(key)) {
            if (!v->is_number() || !std::isfinite(v->get<double>()))
                Fail(At(key), std::string("expected a number, got ") + data::JsonKind(*v));
            out = v->get<double>();
        }
    }
    void Integer(const char* key, long long& out) {
        if (const data::Json* v = Take(key)) {
            if (!v->is_number_integer())
                Fail(At(key), std::string("expected a whole number, got ") + data::JsonKind(*v));
            // A whole number can still be too large for long long, so the conversion is checked
            // separately and the message gives the accepted range.
            const auto n = data::NumberAs<long long>(*v);
            if (!n) Fail(At(key), "number out of range: expected " + data::NumberRangeText<long long>());
            out = *n;
        }
    }
    void String(const char* key, std::string& out) {
        if (const data::Json* v = Take(key)) {
            if (!v->is_string())
                Fail(At(key), std::string("expected a string, got ") + data::JsonKind(*v));
            out = v->get<std::string>();
        }
    }
    template <class F>
    void Object(const char* key, F&& read) {
        // The inner reader extends the path, so a bad `fill` under "firstNetwork" and "banner" is
        // reported as "firstNetwork.banner.fill: ...". Its Finish must come after `read`, because
        // a key counts as known once `read` has asked for it. If the section is absent, `read` is
        // not called and its values stay as they were.
        if (const data::Json* v = Take(key)) {
            ObjectReader inner(*v, At(key));
            read(inner);
            inner.Finish();
        }
    }
    // Every key not read is unknown: most likely a typo that would silently do nothing.
    void Finish() const {
        for (const auto& [key, value] : json_.items())
            if (!seen_.count(key)) Fail(At(key), "unknown setting");
    }
    const data::Json& json() const { return json_; }
    std::string At(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    // For keys that are names chosen in the file, which no reading method asks for; unmarked, they
    // would fail in Finish as unknown settings.
    void Mark(const std::string& key) { seen_.insert(key); }

    [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
        throw SettingsError(where.empty() ? what : where + ": " + what);
    }

private:
    const data::Json* Take(const char* key) {
        // Recorded even when the key is absent, which does no harm: Finish walks the keys in the
        // JSON, not this set. An absent key gives a null pointer and leaves the caller's value
        // alone, while an explicit JSON null is found and then fails the type check.
        seen_.insert(key);
        auto it = json_.find(key);
        return it == json_.end() ? nullptr : &*it;
    }

    // A reference, not a copy: the JSON must outlive the reader.
    const data::Json& json_;
    std::string path_;
    std::set<std::string> seen_;
};

void ReadBehaviour(ObjectReader& r, AdBehaviour& b) {
    r.Bool("fill", b.fill);
    r.Bool("emptyResponse", b.emptyResponse);
    r.Seconds("latency", b.latency);
    r.String("loadError", b.loadError);
    r.Bool("showFailure", b.showFailure);
    r.String("showError", b.showError);
}

bool IsDeviceHash(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

void Read(ObjectReader& root, ServiceSettings& s) {
    root.Object("firstNetwork", [&](ObjectReader& r) {
        r.Seconds("initLatency", s.first.initLatency);
        r.Object("banner", [&](ObjectReader& f) { ReadBehaviour(f, s.first.banner); });
        r.Object("bigBanner", [&](ObjectReader& f) { ReadBehaviour(f, s.first.bigBanner); });
        r.Object("interstitial", [&](ObjectReader& f) { ReadBehaviour(f, s.first.interstitial); });
        r.Object("rewarded", [&](ObjectReader& f) { ReadBehaviour(f, s.first.rewarded); });
        r.Object("appOpen", [&](ObjectReader& f) { ReadBehaviour(f, s.first.appOpen); });
        r.Number("rewardAmount", s.first.rewardAmount);
        r.String("rewardType", s.first.rewardType);
        r.String("paidCurrency", s.first.paidCurrency);
        r.Integer("paidValue", s.first.paidValue);
    });
    root.Object("secondNetwork", [&](ObjectReader& r) {
        r.Seconds("initLatency", s.second.initLatency);
        r.Bool("initFailure", s.second.initFailure);
        r.String("initError", s.second.initError);
        r.Object("placement", [&](ObjectReader& f) { ReadBehaviour(f, s.second.placement); });
        // The keys here are placement names. Each entry starts as a copy of the shared
        // `placement`, so that one must be read first. With a shared latency of 2 and an entry
        // holding only `fill: false`, the entry ends with latency 2 and no fill.
        r.Object("placements", [&](ObjectReader& all) {
            for (const auto& [name, value] : all.json().items()) {
                all.Mark(name);
                AdBehaviour b = s.second.placement;
                ObjectReader one(value, all.At(name));
                ReadBehaviour(one, b);
                one.Finish();
                // Replaces any entry of that name the caller's settings already held; the old one
                // is not merged in.
                s.second.placements[name] = b;
            }
        });
    });
    root.Object("consent", [&](ObjectReader& r) {
        r.Bool("required", s.consent.required);
        r.Bool("formAvailable", s.consent.formAvailable);
        r.Seconds("latency", s.consent.latency);
        r.String("updateError", s.consent.updateError);
        r.String("loadError", s.consent.loadError);
        r.String("showError", s.consent.showError);
        r.String("testDeviceHash", s.consent.testDeviceHash);
        // Empty passes and means no hash is set. The check runs on the resulting value, so it also
        // covers one that was already in the settings when the key is left out.
        if (!s.consent.testDeviceHash.empty() && !IsDeviceHash(s.consent.testDeviceHash))
            ObjectReader::Fail(r.At("testDeviceHash"), "expected 32 upper-case hexadecimal digits");
    });
    root.Object("remoteConfig", [&](ObjectReader& r) {
        r.Seconds("latency", s.remoteConfig.latency);
        r.Bool("respond", s.remoteConfig.respond);
    });
    root.Object("display", [&](ObjectReader& r) {
        r.Seconds("adSeconds", s.display.adSeconds);
        r.Bool("autoClose", s.display.autoClose);
        r.Seconds("consentSeconds", s.display.consentSeconds, /*allowNegative=*/true);
    });
    root.Object("faults", [&](ObjectReader& r) {
        r.Seconds("repeatCallbacksAfter", s.faults.repeatCallbacksAfter, /*allowNegative=*/true);
    });
    root.Object("ids", [&](ObjectReader& r) {
        IdSettings& i = s.ids;
        r.String("bannerID", i.bannerID);
        r.String("bigBannerID", i.bigBannerID);
        r.String("interstitialID", i.interstitialID);
        r.String("rewardedVideoID", i.rewardedVideoID);
        r.String("appOpenId", i.appOpenId);
        r.String("androidGameId", i.androidGameId);
        r.String("iOSGameId", i.iOSGameId);
        r.String("androidInterstitialAdUnitId", i.androidInterstitialAdUnitId);
        r.String("iOSInterstitialAdUnitId", i.iOSInterstitialAdUnitId);
        r.String("androidRewardedAdUnitId", i.androidRewardedAdUnitId);
        r.String("iOSRewardedAdUnitId", i.iOSRewardedAdUnitId);
    });
}

}  // namespace

// A named entry is used whole, since it took over the shared values when it was parsed. The
// reference points into this object and is good only while the object and that entry exist.
const AdBehaviour& SecondNetworkSettings::For(const std::string& placementId) const {
    auto it = placements.find(placementId);
    return it == placements.end() ? placement : it->second;
}

bool ParseServiceSettings(const data::Json& json, ServiceSettings& out, std::string& error) {
    ServiceSettings s = out;
    try {
        ObjectReader root(json, "");
        Read(root, s);
        // Catches misspelt section names at the top level; it must follow Read, which marks the
        // known ones.
        root.Finish();
    } catch (const SettingsError& e) {
        error = e.what();
        return false;
    }
    out = std::move(s);
    return true;
}

ServiceSettings LoadServiceSettings(const std::filesystem::path& file) {
    ServiceSettings settings;
    std::error_code ec;
    // The error_code overload reports trouble through `ec` instead of throwing; a path that cannot
    // be examined then counts as missing and gives the defaults.
    if (file.empty() || !std::filesystem::exists(file, ec)) return settings;
    std::string error;
    auto json = data::ParseJsonFile(file, error);
    if (!json) {
        log::Error("{}; the services use their defaults", error);
        return settings;
    }
    if (!ParseServiceSettings(*json, settings, error)) {
        // The parse message knows only the key path, so the file name is added here.
        log::Error("{}: {}; the services use their defaults", file.string(), error);
        return ServiceSettings{};
    }
    return settings;
}

}  // namespace platform::services
