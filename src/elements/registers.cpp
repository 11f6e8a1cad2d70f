// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/registers.h"

#include <QHash>
#include <QMultiHash>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>

// True only when all 16 bytes are zero, the layout that stands for "no text identity".
bool IsNullTextId(const TTextId& id) {
    return std::all_of(id.begin(), id.end(), [](quint8 b) { return b == 0; });
}

namespace {
// One generator for the whole program, created on first use and seeded once from the system
// generator; SeedIdentities reseeds it, so every later draw repeats for the same seed.
QRandomGenerator& identityGenerator() {
    static QRandomGenerator g(QRandomGenerator::system()->generate());
    return g;
}
} // namespace

void SeedIdentities(quint32 seed) { identityGenerator().seed(seed); }

// Uniform in 0 .. bound - 1, as QRandomGenerator::bounded gives for an unsigned 32-bit bound.
quint32 IdentityRandom(quint32 bound) { return identityGenerator().bounded(bound); }

// Fills all 16 bytes from the shared generator, then overwrites the version and variant bits, so a
// fixed seed gives the same sequence of text identities.
TTextId NewTextId() {
    TTextId id;
    for (quint8& b : id) b = static_cast<quint8>(IdentityRandom(256));
    id[7] = quint8((id[7] & 0x0F) | 0x40); // version 4 (high byte of the third field)
    id[8] = quint8((id[8] & 0x3F) | 0x80); // RFC 4122 variant
    return id;
}

// The type code is tested before the dynamic_cast, so only component elements pay for the cast; a
// null element yields null.
TComponentLinks* AsComponent(TElement* e) {
    return e && e->TypeCode == etComponent ? dynamic_cast<TComponentLinks*>(e) : nullptr;
}

// No type-code filter here: any element whose class implements TTextLinks qualifies.
TTextLinks* AsText(TElement* e) { return e ? dynamic_cast<TTextLinks*>(e) : nullptr; }

// Function-local statics: each register is created on first use and lives until the program ends;
// callers push and erase through the returned reference.
std::vector<TElement*>& ComponentRegister() {
    static std::vector<TElement*> r;
    return r;
}

std::vector<TElement*>& LoadedTextRegister() {
    static std::vector<TElement*> r;
    return r;
}

// Collects root and everything nested under it, then erases every register entry that is one of
// them, keeping the order of the rest. Returns at once when both registers are empty, so freeing
// elements outside a load costs no walk.
void UnregisterLoadedElements(TElement* root) {
    auto& components = ComponentRegister();
    auto& texts = LoadedTextRegister();
    if (components.empty() && texts.empty()) return;
    QSet<TElement*> doomed;
    std::vector<TElement*> scratch;
    auto collect = [&](TElement* e) { doomed.insert(e); };
    registers_detail::walk(root, collect, scratch);
    auto gone = [&](TElement* e) { return doomed.contains(e); };
    components.erase(std::remove_if(components.begin(), components.end(), gone), components.end());
    texts.erase(std::remove_if(texts.begin(), texts.end(), gone), texts.end());
}

// bounded gives 0 .. 0x7FFFFFF6, so after adding one the result lies in 1 .. 0x7FFFFFF7.
qint32 DrawComponentId() {
    // From 1: children store 0 as their ParentId for "no parent".
    return static_cast<qint32>(1 + IdentityRandom(0x7FFFFFF7u));
}

namespace {
// Keeps drawing until the identity is not a key of used; the caller passes the count map of every
// identity seen, so the result clashes with none of them.
qint32 drawUnusedId(const QHash<qint32, int>& used) {
    for (;;) {
        const qint32 id = DrawComponentId();
        if (id > 0 && !used.contains(id)) return id;
    }
}
} // namespace

// The register is copied and cleared before any other work, so it is empty on every return path,
// including the early one for an empty register.
void RelinkComponents(const std::vector<TElementList*>& scope, bool libraryLoad) {
    std::vector<TComponentLinks*> registered;
    for (TElement* e : ComponentRegister())
        if (TComponentLinks* c = AsComponent(e)) registered.push_back(c);
    ComponentRegister().clear();
    if (registered.empty()) return;

    // Registered components by their place in `registered`; the flags below are kept by that
    // place, so the passes that follow look nothing up in a set.
    QHash<TComponentLinks*, int> slotOf;
    slotOf.reserve(qsizetype(registered.size()));
    for (size_t i = 0; i < registered.size(); ++i)
        slotOf.insert(registered[i], int(i));
    // found[i] is set when registered[i] is met while walking the scope.
    std::vector<char> found(registered.size(), 0);
    std::vector<TComponentLinks*> all;
    std::vector<char> allRegistered;
    // all lists every component of the scope in document order; allRegistered runs parallel to it
    // and marks which of those are also in the register.
    ForEachElementDeep(scope, [&](TElement* e) {
        TComponentLinks* c = AsComponent(e);
        if (!c) return;
        all.push_back(c);
        const auto it = slotOf.constFind(c);
        allRegistered.push_back(it != slotOf.constEnd());
        if (it != slotOf.constEnd()) found[size_t(*it)] = 1;
    });
    // 1 when the registered component is itself part of the scope, so its own entry in idCount
    // must not count as another holder of its identity.
    std::vector<int> inScope(registered.size(), 0);
    for (size_t i = 0; i < registered.size(); ++i)
        inScope[i] = found[size_t(slotOf.value(registered[i]))];
    QHash<qint32, int> idCount;
    idCount.reserve(qsizetype(all.size() + registered.size()));
    // Counts how many scope components hold each identity; registered components outside the scope
    // are not counted.
    for (TComponentLinks* c : all) ++idCount[c->GetComponentId()];

    // An identity another component already has is renewed; the register's children follow.
    // The children are listed by the parent identity they name, so a renewal moves one list.
    QHash<qint32, std::vector<TComponentLinks*>> namingParent;
    bool anyRenewal = false;
    // A first pass only asks whether any renewal is needed, so the parent-identity index is built
    // only then. Example: identity 5 held by a registered component in the scope and by one other
    // gives count 2, inScope 1, others 1, so it is renewed.
    for (size_t i = 0; i < registered.size() && !anyRenewal; ++i)
        anyRenewal = idCount.value(registered[i]->GetComponentId()) - inScope[i] > 0;
    if (anyRenewal)
        for (TComponentLinks* r : registered)
            namingParent[r->GetParentId()].push_back(r);
    for (size_t i = 0; i < registered.size() && anyRenewal; ++i) {
        TComponentLinks* c = registered[i];
        const qint32 id = c->GetComponentId();
        const int others = idCount.value(id) - inScope[i];
        if (others <= 0) continue;
        // The fresh identity is entered in idCount at once, so a later renewal cannot draw it
        // again; the old count drops only when this component had been counted in the scope.
        const qint32 fresh = drawUnusedId(idCount);
        if (inScope[i]) --idCount[id];
        ++idCount[fresh];
        c->SetComponentId(fresh);
        // take removes the old identity's list, so children already moved are not moved again if
        // another registered component later gives up the same identity.
        std::vector<TComponentLinks*> moved = namingParent.take(id);
        for (TComponentLinks* r : moved)
            r->SetParentId(fresh);
        auto& target = namingParent[fresh];
        target.insert(target.end(), moved.begin(), moved.end());
    }

    // byId keeps the first component seen for each identity: scope components in document order
    // come first, then registered ones outside the scope.
    QHash<qint32, TComponentLinks*> byId;
    byId.reserve(qsizetype(all.size() + registered.size()));
    auto index = [&](TComponentLinks* c) {
        if (!byId.contains(c->GetComponentId())) byId.insert(c->GetComponentId(), c);
    };
    for (TComponentLinks* c : all) index(c);
    for (size_t i = 0; i < registered.size(); ++i)
        if (!inScope[i]) index(registered[i]);
    // A registered child is linked to byId's component of its parent identity below; linking it
    // to a registered parent of that identity again changes nothing, unless that parent shares
    // its identity with an earlier one (components read outside the scope are not renewed).
    QSet<qint32> sharedIds;
    // Identities whose byId entry is another component than this registered one; only children of
    // these need the second linking pass.
    for (TComponentLinks* p : registered)
        if (p->GetComponentId() > 0 && byId.value(p->GetComponentId()) != p)
            sharedIds.insert(p->GetComponentId());
    QMultiHash<qint32, TComponentLinks*> childrenOf;
    auto indexChild = [&](TComponentLinks* c, bool isRegistered) {
        const qint32 parentId = c->GetParentId();
        // Components outside the register are always indexed as children; registered ones only
        // under a shared parent identity, since otherwise the loop over the register below already
        // links them to byId's parent.
        if (parentId > 0 && (!isRegistered || sharedIds.contains(parentId)))
            childrenOf.insert(parentId, c);
    };
    for (size_t i = 0; i < all.size(); ++i)
        indexChild(all[i], allRegistered[i]);
    for (size_t i = 0; i < registered.size(); ++i)
        if (!inScope[i]) indexChild(registered[i], true);

    // Each registered child is linked to the first component holding its parent identity; a
    // missing parent or a component naming itself is skipped.
    for (TComponentLinks* c : registered) {
        if (c->GetParentId() <= 0) continue;
        TComponentLinks* parent = byId.value(c->GetParentId());
        if (!parent || parent == c) continue;
        c->LinkParent(*parent);
        parent->AddChild(*c);
    }
    // Children already in the document that name a registered component as their parent.
    for (TComponentLinks* p : registered) {
        if (p->GetComponentId() <= 0 || childrenOf.isEmpty()) continue;
        const auto children = childrenOf.values(p->GetComponentId());
        // values() lists the most recently inserted first; document order is the reverse.
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            // A component naming its own identity as parent is never linked to itself.
            if (*it == p) continue;
            (*it)->LinkParent(*p);
            p->AddChild(**it);
        }
    }

    // Library loads stop after linking: no labels are refreshed.
    if (libraryLoad) return;
    // Labels once, each registered parent before its children, since a child's label shows
    // its parent's.
    std::vector<char> refreshed(registered.size(), 0);
    std::vector<TComponentLinks*> chain;
    // Walks up from each registered component through byId's parents while they are registered and
    // not yet refreshed, then refreshes that chain top down. Example: child C, parent P,
    // grandparent G, all registered: the chain C, P, G refreshes as G, P, C, and a later walk from
    // P stops at once. The refreshed flag also ends the walk on a parent cycle.
    for (TComponentLinks* c : registered) {
        chain.clear();
        for (TComponentLinks* at = c; at;
             at = at->GetParentId() > 0 ? byId.value(at->GetParentId()) : nullptr) {
            const auto it = slotOf.constFind(at);
            if (it == slotOf.constEnd() || refreshed[size_t(*it)]) break;
            refreshed[size_t(*it)] = 1;
            chain.push_back(at);
        }
        for (auto it = chain.crbegin(); it != chain.crend(); ++it) (*it)->RefreshLabels();
    }
}

void ConvertLegacyTextLinks(const std::vector<TElementList*>& scope) {
    std::vector<TTextLinks*> texts;
    ForEachElementDeep(scope, [&](TElement* e) {
        if (TTextLinks* t = AsText(e)) texts.push_back(t);
    });
    // The first two texts of each text: a text never links to itself.
    QHash<QString, std::pair<TTextLinks*, TTextLinks*>> firstByText;
    for (TTextLinks* t : texts) {
        // Keys are the text each element offers for matching; the first two per key are kept so
        // that a text which is itself first can still link to the second.
        auto& slot = firstByText[t->LinkMatchText()];
        if (!slot.first)
            slot.first = t;
        else if (!slot.second)
            slot.second = t;
    }
    for (TTextLinks* t : texts) {
        const QString wanted = t->LegacyLinkText();
        // A text without a legacy link is left untouched.
        if (wanted.isEmpty()) continue;
        const auto it = firstByText.constFind(wanted);
        if (it != firstByText.constEnd()) {
            // Example: texts A and B share a key and A names that key: A's own slot holds A first,
            // so A links to B.
            TTextLinks* target = it->first != t ? it->first : it->second;
            if (target) {
                t->SetLinkTarget(target->GetTextId());
                t->RefreshLink();
            }
        }
        // Cleared whether or not a target was found, so the legacy link is converted at most once.
        t->ClearLegacyLinkText();
    }
}

namespace {
// The 16 bytes as a QByteArray, which QSet and QHash can hash.
QByteArray idKey(const TTextId& id) {
    return QByteArray(reinterpret_cast<const char*>(id.data()), qsizetype(id.size()));
}
} // namespace

void RenewDuplicateTextIds(const std::vector<TElementList*>& scope) {
    std::vector<TTextLinks*> copied;
    for (TElement* e : LoadedTextRegister())
        if (TTextLinks* t = AsText(e)) copied.push_back(t);
    LoadedTextRegister().clear();
    if (copied.empty()) return;
    // Only texts outside the register count as "elsewhere", so copied texts never clash with one
    // another here.
    const QSet<TTextLinks*> isCopied(copied.begin(), copied.end());
    QSet<QByteArray> usedElsewhere;
    ForEachElementDeep(scope, [&](TElement* e) {
        TTextLinks* t = AsText(e);
        if (t && !isCopied.contains(t)) usedElsewhere.insert(idKey(t->GetTextId()));
    });
    QHash<QByteArray, TTextId> renewed;
    for (TTextLinks* t : copied) {
        const TTextId old = t->GetTextId();
        // Null identities and identities no outside text holds are kept as they are.
        if (IsNullTextId(old) || !usedElsewhere.contains(idKey(old))) continue;
        TTextId fresh;
        // Each fresh identity is added to usedElsewhere, so later copies in this pass cannot draw
        // it either.
        do fresh = NewTextId();
        while (usedElsewhere.contains(idKey(fresh)));
        usedElsewhere.insert(idKey(fresh));
        renewed.insert(idKey(old), fresh);
        t->SetTextId(fresh);
    }
    if (renewed.isEmpty()) return;
    // Links among the copied texts follow the renewal: a copied text whose target's old identity
    // was renewed now points at the new one.
    for (TTextLinks* t : copied) {
        const auto it = renewed.constFind(idKey(t->GetLinkTarget()));
        if (it != renewed.constEnd()) {
            t->SetLinkTarget(*it);
            t->RefreshLink();
        }
    }
}
