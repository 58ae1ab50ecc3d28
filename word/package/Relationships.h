#pragma once
// One relationships part (for example word/_rels/document.xml.rels). Owns the ids: add() hands
// out an id that is unused in this part.

#include <string>
#include <unordered_map>
#include <vector>

namespace word {

struct Relationship {
    std::string id;
    std::string type;   // full relationship type URI
    std::string target; // as written in the part (relative to the source part's folder unless external)
    bool external = false;
};

class Relationships {
public:
    Relationships() = default;

    // Parses the XML of a .rels part; throws WordError(Open, partName, reason) when malformed.
    static Relationships parse(const std::string& xml, const std::string& partName);
    std::string serialise() const;

    const std::vector<Relationship>& all() const { return items_; }
    bool empty() const { return items_.empty(); }
    const Relationship* byId(const std::string& id) const;
    std::vector<const Relationship*> ofType(const std::string& type) const;

    // Adds a relationship with a fresh id ("rId" + number above every id in use) and returns it.
    std::string add(const std::string& type, const std::string& target, bool external = false);
    void remove(const std::string& id);

private:
    void index(std::size_t position);
    void reindex();

    std::vector<Relationship> items_;
    std::unordered_map<std::string, std::size_t> byId_;
    // Positions in items_, in order: a main part collects a relationship per picture of every
    // inserted document, and its few style, theme and font relationships are asked for at each.
    std::unordered_map<std::string, std::vector<std::size_t>> byType_;
    unsigned long nextNumber_ = 1; // above every "rId<number>" in use
};

} // namespace word
