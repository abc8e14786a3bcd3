// A read-only view of an XML document: parse it from text, then walk its elements, find a child
// element or an attribute by name (names are case-sensitive), read an element's text. A document that
// does not parse has no root and carries the parser's description of the fault and its byte offset.
//
//     xml::Document doc = xml::Document::Parse(body);
//     if (!doc) LogError("bad document: ", doc.error().description, " at byte ", doc.error().offset);
//     xml::Element coins = doc.Root().Child("Coins");     // an empty element when there is none
//     std::string_view rate = coins.Attribute("RateCoins", "0");
//
// Elements and the text they hand out are views into the document: they stay valid while it lives.
// An empty element (absent child, failed parse) answers every question with "none", so lookups chain.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dh::xml {

class Element {
public:
    Element() = default;

    explicit operator bool() const { return node_ != nullptr; }
    std::string_view Name() const;

    // The first child element with that name; empty when there is none.
    Element Child(std::string_view name) const;
    // The element's own child elements in document order, and its next sibling element.
    Element FirstChild() const;
    Element NextSibling() const;

    bool HasAttribute(std::string_view name) const;
    // The attribute's value (entities decoded); none when the element has no such attribute.
    std::optional<std::string_view> Attribute(std::string_view name) const;
    std::string_view Attribute(std::string_view name, std::string_view fallback) const;

    // The text directly inside the element (its first text or CDATA child), entities decoded.
    std::string_view Text() const;

private:
    friend class Document;
    explicit Element(void* node) : node_(node) {}
    void* node_ = nullptr;  // the parser's element node, owned by the document
};

struct ParseError {
    std::string description;
    std::size_t offset = 0;  // bytes from the start of the text where parsing stopped
};

class Document {
public:
    // Parses UTF-8 text (a byte-order mark is allowed). Never throws for malformed input.
    static Document Parse(std::string_view text);

    Document();  // no document yet: it has no root and says so as its error
    ~Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;

    // True when the text parsed into a document with a root element.
    explicit operator bool() const { return !failed_; }
    // Why it did not parse; an empty description when it did.
    const ParseError& error() const { return error_; }

    // The document's root element; empty when the parse failed.
    Element Root() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    ParseError error_;
    bool failed_ = true;
};

}  // namespace dh::xml
