#pragma once
#include <string>
#include <vector>

class QTreeWidget;

namespace karvelon::app {

// One node of the page tree `TreeView1`: its text, depth and the page id it carries.
struct PageNode {
    std::string text;
    int level = 0;
    int pageId = 0;
};

// The tree as the window shows it, top to bottom.
const std::vector<PageNode>& pageNodes();

// What a node's page id selects: a page (kind 0, index 0..16) or a wireless input on the
// shared page 5 (kind 1, index 1..16). Ids the table does not know show the controller picture.
struct PageTarget {
    int kind = 0;
    int index = 6;
    bool operator==(const PageTarget&) const = default;
};
PageTarget targetOfPageId(int pageId);

// Fills `tree` with the nodes (the page id in the item's user role), fully expanded.
void fillPageTree(QTreeWidget& tree);

// The item role that holds a node's page id.
inline constexpr int kPageIdRole = 0x0100;  // Qt::UserRole

}  // namespace karvelon::app
