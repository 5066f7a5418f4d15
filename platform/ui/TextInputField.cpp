/*
 * Keeps a line of typed text and at most one focused field for the whole program. Text set by code
 * or typed goes through SetText, which filters and cuts it, refreshes the display and raises the
 * change event; Configure assigns the members directly and raises nothing. Focus lives in one
 * shared static holder, so moving it between fields has to pass through Focus and Unfocus to
 * redraw both.
 */
#include "platform/ui/TextInputField.h"

#include "platform/core/Ref.h"
#include "platform/draw/FontFace.h"
#include "platform/draw/JsonFields.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextSprite.h"
#include "platform/input/Input.h"
#include "platform/input/TouchItem.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

Ref<TextInputField>& FocusHolder() {
    static Ref<TextInputField> focused;
    return focused;
}

std::string Limit(std::string_view text, int maxLength) {
    std::u32string chars = DecodeUtf8Codepoints(text);
    // One line: line breaks and other control characters are dropped.
    std::erase_if(chars, [](char32_t c) { return c < 32 || c == 127; });
    // Cut after the filter and on code points, so dropped characters use up none of the limit and
    // no UTF-8 sequence is split: a, line break, b, c, d with limit 3 gives abc.
    if (maxLength > 0 && int(chars.size()) > maxLength) chars.resize(maxLength);
    return EncodeUtf8Codepoints(chars);
}

}  // namespace

TextInputField::~TextInputField() {
    if (FocusHolder().Unchecked() == this) FocusHolder().Reset();
}

void TextInputField::SetText(std::string_view text) {
    // Limit builds its own string first, so text may view _text itself, as it does when
    // SetMaxLength calls.
    std::string limited = Limit(text, _maxLength);
    if (limited == _text) return;
    _text = std::move(limited);
    Show();
    OnTextChanged.Raise(_text);
}

void TextInputField::SetMaxLength(int characters) {
    _maxLength = characters < 0 ? 0 : characters;
    SetText(_text);
}

bool TextInputField::IsFocused() const {
    return FocusHolder().Get() == this;
}

TextInputField* TextInputField::Focused() {
    return FocusHolder().Get();
}

void TextInputField::Focus() {
    if (IsFocused()) return;
    // Must run before the holder changes: Unfocus returns early for a field that no longer holds
    // the focus, and its placeholder would not be drawn.
    if (auto* other = FocusHolder().Get()) other->Unfocus();
    FocusHolder() = Ref<TextInputField>(this);
    Show();
}

void TextInputField::Unfocus() {
    if (!IsFocused()) return;
    FocusHolder().Reset();
    Show();
}

void TextInputField::Show() {
    // Only once attached and live; enabling shows the current state anyway.
    if (!IsActiveAndEnabled()) return;
    const std::string& shown = _text.empty() && !IsFocused() ? _placeholder : _text;
    if (auto* label = Object().GetComponent<TextLabel>()) label->SetText(shown);
    if (auto* sprite = Object().GetComponent<TextSprite>()) sprite->SetText(shown);
}

void TextInputField::OnEnable() {
    if (auto* item = Object().GetComponent<TouchItem>()) _clickToken = item->OnClick.Subscribe([this] { Focus(); });
    Show();
}

void TextInputField::OnDisable() {
    if (auto* item = Object().GetComponent<TouchItem>()) item->OnClick.Unsubscribe(_clickToken);
    _clickToken = 0;
    Unfocus();
}

void TextInputField::Update() {
    if (!IsFocused()) return;
    const Input& input = Input::Current();
    if (input.GetKeyDown(KeyCode::Backspace) && !_text.empty()) {
        // Removes a whole code point; dropping one byte could leave broken UTF-8.
        std::u32string chars = DecodeUtf8Codepoints(_text);
        chars.pop_back();
        SetText(EncodeUtf8Codepoints(chars));
    }
    if (!input.InputString().empty()) SetText(_text + input.InputString());
    // Comes last so that a submit carries the text typed in the same frame.
    if (input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::KeypadEnter)) OnSubmit.Raise(_text);
}

void TextInputField::Configure(const Json& d) {
    // Read before the text, which is cut to it.
    _maxLength = ReadField<int>(d, "maxLength", _maxLength);
    _placeholder = ReadField<std::string>(d, "placeholder", _placeholder);
    _text = Limit(ReadField<std::string>(d, "text", _text), _maxLength);
}

}  // namespace Platform
