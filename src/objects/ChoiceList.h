#pragma once
// The (text, value) pairs of a choice property, in the order they were added.

#include <QString>
#include <vector>

class clsChoiceList {
public:
    struct Choice {
        QString text;
        int value;
    };

    // Appends the pair with the string-table text of the id; nothing when it is missing.
    void AddChoiceById(unsigned stringId, int value);
    void AddChoiceText(const QString& text, int value) { m_choices.push_back({text, value}); }
    int GetSize() const { return static_cast<int>(m_choices.size()); }
    const Choice& operator[](int i) const { return m_choices[static_cast<size_t>(i)]; }
    auto begin() const { return m_choices.begin(); }
    auto end() const { return m_choices.end(); }

private:
    std::vector<Choice> m_choices;
};
