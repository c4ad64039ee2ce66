#pragma once

#include <string>

// The unsent reply texts of the post detail screens, one per post, kept in
// the settings ("ShowPostsComment", a dictionary from the post's id as text
// to the text) between visits and restarts. Storing an empty text forgets
// the post's draft; the drafts of other posts stay. A value of any other
// kind under the key counts as no drafts.
class ShowPostsReplyDrafts {
public:
    static std::string draftFor(int postId);
    static void store(int postId, const std::string& text);
};
