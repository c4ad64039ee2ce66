#pragma once

#include <string>

// One daily activity as the list shows it: its id, title, picture address and
// the number of its comments. A plain value, copied freely.
class TakePart {
public:
    TakePart() = default;
    TakePart(int takePartId, std::string title, std::string image, int commentCount);

    int takePart_id() const { return takePart_id_; }
    const std::string& takePart_title() const { return takePart_title_; }
    const std::string& takePart_image() const { return takePart_image_; }
    int takePart_commentCount() const { return takePart_commentCount_; }

private:
    int takePart_id_ = 0;
    std::string takePart_title_;
    std::string takePart_image_;
    int takePart_commentCount_ = 0;
};
