// A one-line text input: focus, the typed text (UTF-8), an optional length limit, submit on Return. It shows
// its text through a TextLabel or TextSprite on the same object, and takes focus when its TouchItem is clicked.
// A scene component; typing arrives as the input's text events (SDL text input on the desktop).
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {

class TextInputField : public SceneComponent {
    PLATFORM_TYPE(TextInputField, SceneComponent, "Platform.TextInputField")

public:
    ~TextInputField() override;

    const std::string& Text() const { return _text; }
    // Replaces the text (cut to the limit); raises OnTextChanged when it differs.
    void SetText(std::string_view text);
    // 0: no limit. Counted in characters, not bytes.
    int MaxLength() const { return _maxLength; }
    void SetMaxLength(int characters);
    // Shown while the text is empty and the field has no focus.
    const std::string& Placeholder() const { return _placeholder; }
    void SetPlaceholder(std::string_view text) {
        _placeholder = std::string(text);
        Show();
    }

    // One field has the focus at a time; focusing one takes it from the other.
    bool IsFocused() const;
    void Focus();
    void Unfocus();
    static TextInputField* Focused();

    Event<const std::string&> OnTextChanged;
    // Return or keypad Enter while focused.
    Event<const std::string&> OnSubmit;

    // Reads "text", "maxLength", "placeholder".
    void Configure(const Json& description) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Show();

    std::string _text;
    std::string _placeholder;
    int _maxLength = 0;
    EventToken _clickToken = 0;
};

}  // namespace Platform
