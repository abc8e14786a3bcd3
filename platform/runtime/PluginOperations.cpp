// The plug-in operation table: rows kept oldest first, looked up newest first.
#include "platform/runtime/PluginOperations.h"

#include <algorithm>

#include "platform/runtime/Component.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

namespace dh {
namespace internal {

// Rows lead from a receiver and operation name to one component's named operation, and a plug-in's
// call runs the row that matches. A row is shared between the table and the Connection returned to
// its offerer: cutting it takes it out of the table, while a table destroyed first clears the
// rows' back pointers. The target is a plain pointer, so a row must be gone before its component
// is. The functions at the end forward to the current runtime's table, or log an error and return
// an empty or false result when no game is running.
class PluginTable::Row final : public Link {
public:
    Row(PluginTable& t, std::string r, std::string o, Component& c)
        : table(&t), receiver(std::move(r)), operation(std::move(o)), target(&c) {}
    void Cut() noexcept override {
        if (PluginTable* t = table) t->Remove(*this);
    }
    bool Live() const noexcept override { return table != nullptr; }

    PluginTable* table;  // null once the row is gone or the table is
    std::string receiver;
    std::string operation;
    Component* target;
};

// A row may outlive the table through its connection; with the pointer cleared, a later Cut() does
// nothing instead of reaching a destroyed table.
PluginTable::~PluginTable() {
    for (auto& row : rows_) row->table = nullptr;
}

Connection PluginTable::Offer(std::string receiver, std::string operation, Component& target) {
    if (!target.HasOperation(operation)) {
        LogError(target.TypeName(), " offers plug-ins the operation '", operation, "' for '", receiver,
                 "', which it does not have");
        return {};
    }
    auto row = std::make_shared<Row>(*this, std::move(receiver), std::move(operation), target);
    rows_.push_back(row);
    return Connection(std::move(row));
}

void PluginTable::Remove(Row& row) noexcept {
    // Cleared before the erase, which may drop the last reference and free the row.
    row.table = nullptr;
    std::erase_if(rows_, [&](const auto& r) { return r.get() == &row; });
}

// Searches from the back: if A and then B offer the same pair, B answers until its row is removed,
// then A again. Returning right after the call matters, since the operation may change rows_ and
// invalidate the iterator.
bool PluginTable::Call(std::string_view receiver, std::string_view operation, std::string_view argument) {
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
        const Row& row = **it;
        if (row.receiver != receiver || row.operation != operation) continue;
        // Held while it runs: the operation may take its own row away.
        std::shared_ptr<Row> keep = *it;
        keep->target->CallOperation(keep->operation, argument);
        return true;
    }
    LogError("A plug-in called '", operation, "' of '", receiver, "', which the game does not offer");
    return false;
}

std::vector<std::pair<std::string, std::string>> PluginTable::Rows() const {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(rows_.size());
    for (const auto& row : rows_) out.emplace_back(row->receiver, row->operation);
    return out;
}

}  // namespace internal

namespace {
internal::PluginTable* CurrentTable() {
    Runtime* rt = Runtime::Current();
    if (!rt) LogError("A plug-in operation was used with no running game");
    return rt ? &rt->pluginOperations() : nullptr;
}
}  // namespace

Connection PluginOperations::Offer(std::string receiver, std::string operation, Component& target) {
    internal::PluginTable* t = CurrentTable();
    return t ? t->Offer(std::move(receiver), std::move(operation), target) : Connection{};
}

bool PluginOperations::Call(std::string_view receiver, std::string_view operation, std::string_view argument) {
    internal::PluginTable* t = CurrentTable();
    return t && t->Call(receiver, operation, argument);
}

std::vector<std::pair<std::string, std::string>> PluginOperations::Rows() {
    internal::PluginTable* t = CurrentTable();
    return t ? t->Rows() : std::vector<std::pair<std::string, std::string>>{};
}

}  // namespace dh
