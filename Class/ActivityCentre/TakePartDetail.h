#pragma once

#include "Foundation/Value.h"

#include <string>
#include <utility>
#include <vector>

// One daily activity as its detail shows it: its id as the service sent it,
// its text and its pictures, each a dictionary {"Url", "Width", "Height"} as
// it came. A plain value, copied freely.
class TakePartDetail {
public:
    TakePartDetail() = default;
    TakePartDetail(kit::Value takePartId, std::string content, std::vector<kit::Value> pictureAry)
        : takePart_id_(std::move(takePartId)), takePart_content_(std::move(content)), takePart_pictureAry_(std::move(pictureAry))
    {
    }

    const kit::Value& takePart_id() const { return takePart_id_; }
    const std::string& takePart_content() const { return takePart_content_; }
    const std::vector<kit::Value>& takePart_pictureAry() const { return takePart_pictureAry_; }

private:
    kit::Value takePart_id_;
    std::string takePart_content_;
    std::vector<kit::Value> takePart_pictureAry_;
};
