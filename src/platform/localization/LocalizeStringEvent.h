#pragma once
// The localised-text binding: placed on the object of a text element, it
// holds a reference (table, entry) and writes the entry's text in the
// selected locale into the element, again whenever the reference or the
// locale changes. The text goes into the ui::Text on the same object, if
// there is one, and to every onUpdateString listener (scene-wired or added
// in code). Nothing is written until the facility is ready, nor while the
// binding is disabled; enabling it writes the current text.
#include <string>

#include "platform/localization/LocalizedString.h"
#include "platform/scene/Component.h"
#include "platform/ui/UIEvent.h"

namespace platform::localization {

class LocalizeStringEvent : public Component {
public:
    LocalizedString stringReference;  // scene field: {"table": "Game", "entry": "cutscene_0"}
    ui::UIEvent<std::string> onUpdateString;

    void SetTable(std::string table);
    void SetEntry(std::string entry);
    void SetReference(std::string table, std::string entry);
    // Writes the text again (after the reference's arguments changed).
    void RefreshString();
    // The text written last; empty before the first.
    const std::string& text() const { return text_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Deliver(const std::string& text);
    std::string text_;
};

}  // namespace platform::localization
