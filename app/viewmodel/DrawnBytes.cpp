// The bytes of an SVG document that draw, by a scan of its markup.
#include "app/viewmodel/DrawnBytes.h"

#include <cstring>

namespace ViewModel {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

void DrawnBytes::feed(const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) step(data[i]);
}

void DrawnBytes::countByte(char c) {
    const bool blank = isBlank(c);
    if (blank && lastCountedBlank_) return;
    lastCountedBlank_ = blank;
    ++count_;
}

void DrawnBytes::step(char c) {
    switch (state_) {
    case State::Text:
        if (c == '<')
            state_ = State::Open;
        else if (counting() && textualFrom_ != 0)
            countByte(c);
        return;
    case State::Open:
        if (c == '!') {
            state_ = State::Markup;
            matched_ = 0;
        } else if (c == '?') {
            state_ = State::Instruction;
            closing_ = 0;
        } else if (c == '/') {
            state_ = State::EndTag;
        } else {
            state_ = State::Name;
            nameLength_ = 0;
            nameBytes_ = 0;
            step(c);
        }
        return;
    case State::Markup: {
        // "<!--" opens a comment, "<![CDATA[" text, anything else a declaration.
        if (matched_ == 0) cdata_ = c == '[';
        const char* opening = cdata_ ? "[CDATA[" : "--";
        if (c == opening[matched_]) {
            if (opening[++matched_] == '\0') {
                state_ = cdata_ ? State::CData : State::Comment;
                closing_ = 0;
            }
            return;
        }
        state_ = State::Declaration;
        quote_ = 0;
        brackets_ = 0;
        step(c);
        return;
    }
    case State::Comment:
        if (c == '>' && closing_ >= 2) state_ = State::Text;
        closing_ = c == '-' ? closing_ + 1 : 0;
        return;
    case State::CData:
        if (c == '>' && closing_ >= 2) {
            state_ = State::Text;
            return;
        }
        closing_ = c == ']' ? closing_ + 1 : 0;
        if (counting() && textualFrom_ != 0) countByte(c);
        return;
    case State::Declaration:
        if (quote_) {
            if (c == quote_) quote_ = 0;
        } else if (c == '"' || c == '\'') {
            quote_ = c;
        } else if (c == '[') {
            ++brackets_;
        } else if (c == ']' && brackets_ > 0) {
            --brackets_;
        } else if (c == '>' && brackets_ == 0) {
            state_ = State::Text;
        }
        return;
    case State::Instruction:
        if (c == '>' && closing_) state_ = State::Text;
        closing_ = c == '?';
        return;
    case State::Name:
        if (isBlank(c) || c == '/' || c == '>') {
            nameEnded();
            state_ = State::Tag;
            step(c);
            return;
        }
        ++nameBytes_;
        // A prefix: the local name follows.
        if (c == ':') {
            nameLength_ = 0;
            return;
        }
        if (nameLength_ < sizeof name_) name_[nameLength_] = c;
        ++nameLength_;
        return;
    case State::Tag:
        if (c == '>') {
            startTagEnded(lastInTag_ == '/');
            return;
        }
        if (tagCounted_) countByte(c);
        if (c == '"' || c == '\'') {
            quote_ = c;
            state_ = State::Quoted;
        }
        if (!isBlank(c)) lastInTag_ = c;
        return;
    case State::Quoted:
        if (tagCounted_) countByte(c);
        if (c == quote_) state_ = State::Tag;
        return;
    case State::EndTag:
        if (c == '>') {
            elementEnded();
            state_ = State::Text;
        }
        return;
    }
}

void DrawnBytes::nameEnded() {
    const auto is = [this](const char* name) {
        const std::size_t length = std::strlen(name);
        return nameLength_ == length && std::memcmp(name_, name, length) == 0;
    };
    kind_ = is("metadata") || is("title") || is("desc")                      ? Kind::Unseen
            : is("text") || is("tspan") || is("textArea") || is("style") ? Kind::Textual
                                                                            : Kind::Plain;
    tagCounted_ = counting() && kind_ != Kind::Unseen;
    lastInTag_ = 0;
    if (!tagCounted_) return;
    // The '<' and the name.
    count_ += 1 + nameBytes_;
    lastCountedBlank_ = false;
}

void DrawnBytes::startTagEnded(bool empty) {
    if (tagCounted_) countByte('>');
    state_ = State::Text;
    ++depth_;
    if (unseenFrom_ == 0 && kind_ == Kind::Unseen) unseenFrom_ = depth_;
    if (textualFrom_ == 0 && kind_ == Kind::Textual) textualFrom_ = depth_;
    if (empty) elementEnded();
}

void DrawnBytes::elementEnded() {
    if (depth_ == 0) return;
    if (unseenFrom_ == depth_) unseenFrom_ = 0;
    if (textualFrom_ == depth_) textualFrom_ = 0;
    --depth_;
}

}  // namespace ViewModel
