/*
 * Keeps the page tree as a flat list of nodes, each with a depth and a page id, and turns that
 * list into a QTreeWidget. fillPageTree adds the nodes in list order and hangs each one under the
 * last node seen one level up. targetOfPageId maps the id stored on an item either to a page or to
 * a wireless input on the shared page.
 */
#include "window/page_tree.h"

#include <QTreeWidget>

namespace karvelon::app {
namespace {

// Fallback page for ids the table does not map. For example, 30 "контроллер" and 31 "Проводные
// входы" both end up here.
constexpr int kControllerPicture = 6;
constexpr int kFirstWiredInputId = 32;    // "вход1" .. "вход8": 32 .. 39
constexpr int kFirstWirelessInputId = 46; // "вход 1" .. "вход 16": 46 .. 61

std::vector<PageNode> buildNodes() {
    std::vector<PageNode> nodes;
    nodes.push_back({"контроллер", 0, 30});
    nodes.push_back({"Проводные входы", 1, 31});
    // "вход3" gets 32 + 3 - 1 = 34.
    for (int n = 1; n <= 8; ++n) nodes.push_back({"вход" + std::to_string(n), 2, kFirstWiredInputId + n - 1});
    nodes.push_back({"Общие параметры", 1, 40});
    nodes.push_back({"Беспроводные входы", 1, 41});
    for (int n = 1; n <= 16; ++n) nodes.push_back({"вход " + std::to_string(n), 2, kFirstWirelessInputId + n - 1});
    nodes.push_back({"Термодатчики", 1, 42});
    nodes.push_back({"Ключи ТМ", 1, 43});
    nodes.push_back({"Служебная информация", 1, 44});
    nodes.push_back({"Запись программы", 0, 45});
    return nodes;
}

}  // namespace

const std::vector<PageNode>& pageNodes() {
    // Built on the first call and shared by every later call, so the returned reference stays
    // valid.
    static const std::vector<PageNode> nodes = buildNodes();
    return nodes;
}

PageTarget targetOfPageId(int id) {
    // Wired input 1 has page 0; inputs 2..8 have pages 7..13.
    if (id == kFirstWiredInputId) return {0, 0};
    // Ids 33..39 map to pages 7..13. For example, "вход4" (id 35) gives 35 - 32 + 6 = 9.
    if (id > kFirstWiredInputId && id < kFirstWiredInputId + 8) return {0, id - kFirstWiredInputId + 6};
    // Id 46 gives wireless input 1 and id 61 gives input 16.
    if (id >= kFirstWirelessInputId && id < kFirstWirelessInputId + 16) return {1, id - kFirstWirelessInputId + 1};
    switch (id) {
        case 40: return {0, 1};
        case 41: return {0, 3};
        case 42: return {0, 2};
        case 43: return {0, 4};
        case 44: return {0, 14};
        case 45: return {0, 15};
        default: return {0, kControllerPicture};
    }
}

void fillPageTree(QTreeWidget& tree) {
    tree.clear();
    tree.setHeaderHidden(true);
    std::vector<QTreeWidgetItem*> parents;  // the last item seen at each level
    for (const PageNode& node : pageNodes()) {
        QTreeWidgetItem* item = nullptr;
        if (node.level == 0) {
            item = new QTreeWidgetItem(&tree);
        } else {
            // parents[level-1] exists only because no node is more than one level deeper than the
            // node before it. A first node at level 1 would index past the end.
            item = new QTreeWidgetItem(parents[static_cast<std::size_t>(node.level - 1)]);
        }
        item->setText(0, QString::fromStdString(node.text));
        item->setData(0, kPageIdRole, node.pageId);
        // Cut the list back to this node's depth, then record this node. After a level-1 node,
        // parents holds [top, this node], so the level-2 nodes that follow hang under it.
        parents.resize(static_cast<std::size_t>(node.level));
        parents.push_back(item);
    }
    tree.expandAll();
}

}  // namespace karvelon::app
