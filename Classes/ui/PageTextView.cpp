/*
 * Fetches a web page, strips it to plain text and lays that text out as a column of labels inside
 * a scroll view. loadURL shows the fallback text and starts the transfer, whose answer comes back
 * through onLoaded; a good answer goes through htmlToText into showText, and a failed one leaves
 * the fallback standing. showText rebuilds the labels from nothing on each call, so a change of
 * text or colour goes through it. The request pointer is set only while a transfer is outstanding,
 * and cancelLoad must run before the view goes because the callback holds this.
 */
#include "ui/PageTextView.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <new>

#include <glog/logging.h>

#include "net/HttpClient.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

// Left free on all four sides of the text, inside the scrolled area.
constexpr float kMargin = 24;
// A page of text this long is more than anyone reads on a television; the
// rest is cut so the view never builds thousands of labels.
constexpr size_t kMaxShownBytes = 200 * 1024;
// One label per piece of a paragraph keeps every label's picture small.
constexpr size_t kMaxPieceBytes = 2000;

bool startsWithNoCase(const std::string& text, size_t at, const char* word) {
    const size_t n = std::strlen(word);
    if (at + n > text.size()) return false;
    for (size_t i = 0; i < n; ++i) {
        // Only the text is lowered, so the word must be given in lower case.
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    }
    return true;
}

// The position after the first "</name" closing tag at or after `from`
// (its '>' included), or the end of the text.
size_t afterClosingTag(const std::string& text, size_t from, const std::string& name) {
    for (size_t at = text.find("</", from); at != std::string::npos; at = text.find("</", at + 2)) {
        // Matches the start of the tag only and then looks for its '>', so "</SCRIPT >" ends a
        // script too.
        if (startsWithNoCase(text, at + 2, name.c_str())) {
            const size_t end = text.find('>', at);
            return end == std::string::npos ? text.size() : end + 1;
        }
    }
    return text.size();
}

// Appends one code point as one to four UTF-8 bytes: 0x2014 becomes E2 80 94. Zero, surrogates and
// values past 0x10FFFF become the replacement character U+FFFD, so a numeric entity cannot put a
// null byte or malformed UTF-8 into the text.
void appendUtf8(std::string& out, uint32_t code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes the entity at `at` ('&') into `out`; the length it took, or 0
// when it is no entity (the '&' then stands for itself).
size_t decodeEntity(const std::string& text, size_t at, std::string& out) {
    const size_t end = text.find(';', at);
    // Bounds the name to nine characters, so a bare '&' in prose is not paired with a semicolon
    // much further on.
    if (end == std::string::npos || end - at > 10) return 0;
    const std::string name = text.substr(at + 1, end - at - 1);
    static const struct {
        const char* name;
        uint32_t code;
    } kNamed[] = {{"amp", '&'},      {"lt", '<'},       {"gt", '>'},      {"quot", '"'},    {"apos", '\''},
                  {"nbsp", 0xA0},    {"copy", 0xA9},    {"reg", 0xAE},    {"hellip", 0x2026}, {"mdash", 0x2014},
                  {"ndash", 0x2013}, {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"lsquo", 0x2018}, {"rsquo", 0x2019},
                  {"middot", 0xB7},  {"times", 0xD7},   {"yen", 0xA5}};
    for (const auto& entity : kNamed) {
        if (name == entity.name) {
            appendUtf8(out, entity.code);
            return end - at + 1;
        }
    }
    if (name.size() < 2 || name[0] != '#') return 0;
    // "&#x41;" gives the name "#x41": the digits start at index 2, the code is 65 and the length
    // returned is 6. "&#65;" starts its digits at index 1 and yields the same letter.
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const size_t digitsAt = hex ? 2 : 1;
    if (digitsAt >= name.size()) return 0;
    uint32_t code = 0;
    for (size_t i = digitsAt; i < name.size(); ++i) {
        const char c = name[i];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (hex && std::isxdigit(static_cast<unsigned char>(c))) {
            digit = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        } else {
            // One bad digit rejects the whole entity, and since nothing has been appended yet, the
            // caller can still print it as written.
            return 0;
        }
        code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        if (code > 0x10FFFF) code = 0x110000;  // stays out of range without overflowing
    }
    appendUtf8(out, code);
    return end - at + 1;
}

// Expects the lower-case name that tagName returns. Opening and closing tags count alike, so text
// on either side of a block is parted from it.
bool isBlockTag(const std::string& name) {
    static const char* const kBlocks[] = {"p",  "div", "br", "li", "ul",  "ol",      "tr",      "table",  "h1",
                                          "h2", "h3",  "h4", "h5", "h6",  "section", "article", "header", "footer",
                                          "hr", "pre", "blockquote", "dd", "dt", "dl", "title", "body", "nav"};
    for (const char* block : kBlocks) {
        if (name == block) return true;
    }
    return false;
}

// The lower-case name of the tag that starts at `at` ('<'), without '/'.
std::string tagName(const std::string& text, size_t at, size_t end) {
    // "</H2 id=x>" gives "h2". A declaration such as "<!DOCTYPE html>" gives an empty name, which
    // matches no block and is simply dropped.
    size_t i = at + 1;
    if (i < end && text[i] == '/') ++i;
    std::string name;
    while (i < end && std::isalnum(static_cast<unsigned char>(text[i]))) {
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        ++i;
    }
    return name;
}

// Adds one character of text, collapsing white space: runs of blanks
// become one space, never at a line's start.
void appendCollapsed(std::string& out, char c) {
    const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
    if (!blank) {
        out += c;
        return;
    }
    // Looks only at the last character already written, so "a \n b" becomes "a b" with no state
    // kept between calls.
    if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
}

// A block's edge starts a new line once; a <br> also makes an empty line,
// but never more than one in a row.
void appendLineBreak(std::string& out, bool lineBreakTag) {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (out.empty()) return;
    const size_t n = out.size();
    // With "a" written, three <br> tags give "a\n\n": the first ends the line, the second makes
    // the empty one and the third is ignored. "</p><p>" gives a single line break.
    if (out[n - 1] == '\n' && (!lineBreakTag || (n >= 2 && out[n - 2] == '\n'))) return;
    out += '\n';
}

// The end of a piece of at most `limit` bytes from `from`: at the last space
// before the limit, else at a character boundary.
size_t pieceEnd(const std::string& text, size_t from, size_t limit) {
    if (text.size() - from <= limit) return text.size();
    size_t end = from + limit;
    const size_t space = text.rfind(' ', end);
    // A space in the first half of the piece is passed over, since breaking there would leave a
    // very short piece. The space itself stays with the piece before the break.
    if (space != std::string::npos && space > from + limit / 2) return space + 1;
    while (end > from && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    // The result must lie past `from`, or the loop in showText that steps from piece to piece
    // would never end.
    return end > from ? end : from + limit;
}

}  // namespace

std::string PageTextView::htmlToText(const std::string& html) {
    std::string out;
    out.reserve(std::min(html.size(), kMaxShownBytes));
    size_t at = 0;
    while (at < html.size()) {
        const char c = html[at];
        if (c == '<') {
            if (html.compare(at, 4, "<!--") == 0) {
                const size_t end = html.find("-->", at + 4);
                // An unclosed comment swallows the rest of the page.
                at = end == std::string::npos ? html.size() : end + 3;
                continue;
            }
            const size_t end = html.find('>', at);
            if (end == std::string::npos) break;  // a tag cut short: the rest is markup
            const std::string name = tagName(html, at, end);
            // Reading at + 1 is in range because a '>' was found after the '<'.
            const bool closing = html[at + 1] == '/';
            if (!closing && (name == "head" || name == "script" || name == "style")) {
                // The content is skipped as a whole, as a '<' or '&' inside a script is not
                // markup.
                at = afterClosingTag(html, end + 1, name);
                continue;
            }
            if (isBlockTag(name)) appendLineBreak(out, name == "br");
            at = end + 1;
            continue;
        }
        if (c == '&') {
            std::string decoded;
            const size_t taken = decodeEntity(html, at, decoded);
            if (taken > 0) {
                // A no-break space is still a space to the reader.
                if (decoded == "\xC2\xA0") {
                    appendCollapsed(out, ' ');
                } else {
                    // Decoded text goes straight to the output and is not scanned again, so
                    // "&lt;b&gt;" shows as "<b>" instead of being dropped as a tag.
                    out += decoded;
                }
                at += taken;
                continue;
            }
        }
        // An '&' that began no entity also lands here and is kept as a plain character.
        appendCollapsed(out, c);
        ++at;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
    return out;
}

PageTextView* PageTextView::create(const Size& size) {
    auto* view = new (std::nothrow) PageTextView();
    if (view && view->init()) {
        // Without this the widget could replace the given size with one of its own choosing, and
        // the wrap width and page step both come from that size.
        view->ignoreContentAdaptWithSize(false);
        view->setContentSize(size);
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

PageTextView::~PageTextView() { cancelLoad(); }

bool PageTextView::init() {
    if (!cocos2d::ui::ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    setClippingEnabled(true);
    setBounceEnabled(false);
    setScrollBarEnabled(false);
    return true;
}

void PageTextView::cancelLoad() {
    if (!request) return;
    HttpClient::cancel(request);
    request->release();
    request = nullptr;
}

void PageTextView::loadURL(const std::string& address) {
    // Must come first: an answer from the earlier address could otherwise arrive later and replace
    // the new page.
    cancelLoad();
    url = address;
    state = State::Loading;
    showText(fallbackText);
    HttpGet* get = HttpClient::getPage(
        url, [this](int code, const std::string& body) { onLoaded(code, body); }, kTimeoutMs, kMaxPageBytes);
    if (!get) {
        LOG(INFO) << "the page address is not http or https; its summary stays";
        state = State::Failed;
        return;
    }
    request = get;
    // Stored and retained before the start, so onLoaded finds the request to release whenever the
    // answer comes.
    request->retain();
    HttpClient::start(request);
}

void PageTextView::onLoaded(int code, const std::string& body) {
    // The transfer is over, so it is released without a cancel; the null pointer keeps a later
    // cancelLoad from touching it.
    if (request) {
        request->release();
        request = nullptr;
    }
    if (code != 0) {
        LOG(INFO) << "the page did not load (" << code << "); its summary stays";
        state = State::Failed;
        return;
    }
    state = State::Loaded;
    showText(htmlToText(body));
}

void PageTextView::setFallbackText(const std::string& text) {
    fallbackText = text;
    // Once a page is loaded the new fallback is only stored, and appears with the next loadURL.
    if (state != State::Loaded) showText(fallbackText);
}

void PageTextView::setTextColor(const cocos2d::Color4B& color) {
    textColor = color;
    // Labels take their colour when they are built, so the same text is laid out again. This also
    // returns the view to the top.
    showText(shownText);
}

void PageTextView::showText(const std::string& whole) {
    // Keeps the uncut text, so getShownText may return more than the labels hold. `whole` may be
    // shownText itself, as when the colour changes; assigning it to itself does no harm.
    shownText = whole;
    std::string text = whole;
    if (text.size() > kMaxShownBytes) {
        text.resize(pieceEnd(text, 0, kMaxShownBytes));
        text += "\xE2\x80\xA6";  // …
    }
    cocos2d::ui::Layout* inner = getInnerContainer();
    inner->removeAllChildren();
    const Size view = getContentSize();
    // Kept at 1 or more because a text area of width 0 means no wrapping.
    const float width = std::max(1.0f, view.width - 2 * kMargin);
    std::vector<cocos2d::ui::Text*> pieces;
    std::vector<float> gaps;  // the space above each piece
    float gap = 0;
    size_t lineStart = 0;
    // The <= lets an empty text pass once as a single empty line, which makes no label.
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        const std::string line = text.substr(lineStart, lineEnd - lineStart);
        if (line.empty()) {
            // Empty lines make no label; their height is added up and becomes the space above the
            // next piece.
            gap += kFontSize;
        } else {
            for (size_t from = 0; from < line.size();) {
                const size_t to = pieceEnd(line, from, kMaxPieceBytes);
                auto* label = cocos2d::ui::Text::create(line.substr(from, to - from), "", kFontSize);
                // Height 0 lets the label grow to as many rows as the wrapped text needs; that
                // height is read back below.
                label->setTextAreaSize(Size(width, 0));
                label->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
                label->setTextColor(textColor);
                label->setAnchorPoint(Vec2(0, 1));
                pieces.push_back(label);
                gaps.push_back(gap);
                gap = 0;
                from = to;
            }
        }
        lineStart = lineEnd + 1;
    }
    float total = kMargin;
    for (size_t i = 0; i < pieces.size(); ++i) total += gaps[i] + pieces[i]->getContentSize().height;
    total += kMargin;
    // Never shorter than the view, so short text sits at the top. With a view 700 high and one
    // label of 100, total is 148, height stays 700 and the label's top edge is placed at 676.
    const float height = std::max(view.height, total);
    setInnerContainerSize(Size(view.width, height));
    float top = height - kMargin;
    for (size_t i = 0; i < pieces.size(); ++i) {
        top -= gaps[i];
        pieces[i]->setPosition(Vec2(kMargin, top));
        inner->addChild(pieces[i]);
        top -= pieces[i]->getContentSize().height;
    }
    jumpToTop();
}

void PageTextView::scrollBy(float dy) {
    // The inner container's y runs from this negative value at the top of the text to 0 at its
    // end. With a view of 700 and content of 2000 it starts at -1300; one page down gives -600 and
    // the next would give 100, held at 0.
    const float lowest = getContentSize().height - getInnerContainerSize().height;  // the top shown
    // The text fits in the view, so there is nothing to scroll.
    if (lowest >= 0) return;
    Vec2 position = getInnerContainerPosition();
    position.y = std::min(0.0f, std::max(lowest, position.y + dy));
    setInnerContainerPosition(position);
}

void PageTextView::pageUp() { scrollBy(-getContentSize().height); }

void PageTextView::pageDown() { scrollBy(getContentSize().height); }
