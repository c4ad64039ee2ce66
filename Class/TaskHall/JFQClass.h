#pragma once

#include "Foundation/Value.h"

#include <memory>
#include <optional>
#include <string>

// One offer wall of the task hall: a tile that opens one advertising
// network's wall. It is built from one dictionary of the special-mission
// reply's top-level "jf" list and holds values only. Its `name` is both the
// tile's title and what chooses the network to open.
//
// Texts are read as ReplyText reads them (absent, null or a container give
// nothing); the two figures as integer readings (a number or a text of
// digits; 0 when absent).
class JFQClass {
public:
    static std::shared_ptr<JFQClass> initWithDictionary(const kit::Value& dictionary);

    // An empty entry: no texts, both figures 0.
    JFQClass() = default;

    const std::optional<std::string>& content() const { return content_; }
    void setContent(std::optional<std::string> content) { content_ = std::move(content); }
    const std::optional<std::string>& gold() const { return gold_; }
    void setGold(std::optional<std::string> gold) { gold_ = std::move(gold); }
    // The address of the wall's icon.
    const std::optional<std::string>& icon() const { return icon_; }
    void setIcon(std::optional<std::string> icon) { icon_ = std::move(icon); }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> name) { name_ = std::move(name); }
    const std::optional<std::string>& nick() const { return nick_; }
    void setNick(std::optional<std::string> nick) { nick_ = std::move(nick); }
    // The number of new offers on the wall; 0 shows no badge.
    int add_ad() const { return add_ad_; }
    void setAdd_ad(int addAd) { add_ad_ = addAd; }
    // The beans the tile advertises.
    int add_gold() const { return add_gold_; }
    void setAdd_gold(int addGold) { add_gold_ = addGold; }

private:
    std::optional<std::string> content_;
    std::optional<std::string> gold_;
    std::optional<std::string> icon_;
    std::optional<std::string> name_;
    std::optional<std::string> nick_;
    int add_ad_ = 0;
    int add_gold_ = 0;
};
