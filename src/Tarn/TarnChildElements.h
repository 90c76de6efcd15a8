// The element children of an element, for range-for: text, comments and other nodes between
// them are skipped.
#pragma once

#include <pugixml.hpp>

#include <iterator>

namespace Tarn {

class ChildElements
{
public:
    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = pugi::xml_node;
        using difference_type = std::ptrdiff_t;
        using pointer = const pugi::xml_node*;
        using reference = const pugi::xml_node&;

        explicit Iterator(pugi::xml_node node_) : node(node_) {}
        const pugi::xml_node& operator*() const { return node; }
        Iterator& operator++()
        {
            node = FirstElementFrom(node.next_sibling());
            return *this;
        }
        bool operator==(const Iterator& other) const { return node == other.node; }
        bool operator!=(const Iterator& other) const { return node != other.node; }

    private:
        pugi::xml_node node;
    };

    explicit ChildElements(pugi::xml_node parent_) : parent(parent_) {}
    Iterator begin() const { return Iterator(parent ? FirstElementFrom(parent.first_child()) : pugi::xml_node()); }
    Iterator end() const { return Iterator(pugi::xml_node()); }

    /// The node itself when it is an element, else the next sibling that is one.
    static pugi::xml_node FirstElementFrom(pugi::xml_node node)
    {
        while (node && node.type() != pugi::node_element)
            node = node.next_sibling();
        return node;
    }

private:
    pugi::xml_node parent;
};

} // namespace Tarn
