// The document view over pugixml: elements are the parser's node pointers, owned by the document.
#include "platform/xml/XmlDocument.h"

#include <pugixml.hpp>

namespace dh::xml {

namespace {

// A pugi::xml_node is only a handle around the pointer, so making one copies no part of the
// document.
pugi::xml_node Node(void* p) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(p)); }

// pugixml's lookups take zero-terminated names; names in documents are short.
std::string Z(std::string_view s) { return std::string(s); }

}  // namespace

std::string_view Element::Name() const { return node_ ? Node(node_).name() : std::string_view(); }

Element Element::Child(std::string_view name) const {
    if (!node_) return {};
    // No match gives a null handle, whose internal_object() is null, so the result is an empty
    // Element and lookups can go on from it.
    return Element(Node(node_).child(Z(name).c_str()).internal_object());
}

Element Element::FirstChild() const {
    if (!node_) return {};
    // Text and CDATA are nodes to pugixml as well, so they are stepped over until an element or
    // the end is reached.
    pugi::xml_node n = Node(node_).first_child();
    while (n && n.type() != pugi::node_element) n = n.next_sibling();
    return Element(n.internal_object());
}

Element Element::NextSibling() const {
    if (!node_) return {};
    pugi::xml_node n = Node(node_).next_sibling();
    while (n && n.type() != pugi::node_element) n = n.next_sibling();
    return Element(n.internal_object());
}

bool Element::HasAttribute(std::string_view name) const { return Attribute(name).has_value(); }

std::optional<std::string_view> Element::Attribute(std::string_view name) const {
    if (!node_) return std::nullopt;
    pugi::xml_attribute a = Node(node_).attribute(Z(name).c_str());
    // Only a missing attribute gives nullopt. One that is present but empty gives an empty view,
    // so the overload with a fallback returns "" for it and not the fallback.
    if (!a) return std::nullopt;
    return std::string_view(a.value());
}

std::string_view Element::Attribute(std::string_view name, std::string_view fallback) const {
    return Attribute(name).value_or(fallback);
}

std::string_view Element::Text() const { return node_ ? Node(node_).child_value() : std::string_view(); }

struct Document::Impl {
    pugi::xml_document doc;
};

Document::Document() : impl_(std::make_unique<Impl>()), error_{"No document", 0} {}
// Defined here because unique_ptr needs the complete Impl to delete it.
Document::~Document() = default;
// A move hands over the Impl pointer and leaves the parsed nodes where they are, so Elements taken
// earlier stay valid as long as the new owner lives.
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

// load_buffer parses its own copy of the text, so the caller's buffer may go once this returns.
// failed_ starts out true and is cleared only on success.
Document Document::Parse(std::string_view text) {
    Document d;
    // The documents are UTF-8 by our own choice, so offsets count bytes of the text as given.
    pugi::xml_parse_result r =
        d.impl_->doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (r) {
        d.error_ = {};
        d.failed_ = false;
    } else {
        d.error_ = ParseError{r.description(), static_cast<std::size_t>(r.offset < 0 ? 0 : r.offset)};
    }
    return d;
}

Element Document::Root() const {
    // A moved-from document can still have failed_ false while its impl_ is null, hence both
    // tests.
    if (failed_ || !impl_) return {};
    return Element(impl_->doc.document_element().internal_object());
}

}  // namespace dh::xml
