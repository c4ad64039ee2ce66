#include "store/Schema.h"

#include <SQLiteCpp/Transaction.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace service {

namespace {

// Version 1: accounts, sessions, beans, tasks, offer walls, prizes, orders,
// the community's posts and the operator's messages.
constexpr const char* kVersion1 = R"sql(
CREATE TABLE settings (
    key   TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
INSERT INTO settings (key, value) VALUES
    ('invite_gold', '200'),
    ('set_name_gold', '100'),
    ('sign_fresh_seconds', '30'),
    ('view_fresh_seconds', '30'),
    ('banner_ad', '0'),
    ('update_type', ''),
    ('update_content', ''),
    ('update_apk', ''),
    ('update_version', ''),
    ('update_delay_seconds', '0'),
    ('seeded_with', '');

CREATE TABLE users (
    id             INTEGER PRIMARY KEY,
    device_key     TEXT NOT NULL UNIQUE,
    idfa           TEXT NOT NULL DEFAULT '',
    vindor         TEXT NOT NULL DEFAULT '',
    ouuid          TEXT NOT NULL DEFAULT '',
    mac            TEXT NOT NULL DEFAULT '',
    model          TEXT NOT NULL DEFAULT '',
    system_version TEXT NOT NULL DEFAULT '',
    app_version    TEXT NOT NULL DEFAULT '',
    channel        TEXT NOT NULL DEFAULT '',
    login_token    TEXT NOT NULL DEFAULT '',
    nickname       TEXT NOT NULL DEFAULT '',
    invite_code    TEXT UNIQUE,
    invited_by     INTEGER REFERENCES users(id),
    icon_url       TEXT NOT NULL DEFAULT '',
    locked         INTEGER NOT NULL DEFAULT 0 CHECK (locked IN (0, 1)),
    push_token     TEXT NOT NULL DEFAULT '',
    push_token_md5 TEXT NOT NULL DEFAULT '',
    push_user_id   TEXT NOT NULL DEFAULT '',
    push_channel   TEXT NOT NULL DEFAULT '',
    created_at     INTEGER NOT NULL,
    last_login_at  INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE balances (
    user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
    beans   INTEGER NOT NULL DEFAULT 0 CHECK (beans >= 0)
);

CREATE TABLE bean_log (
    id            INTEGER PRIMARY KEY,
    user_id       INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    delta         INTEGER NOT NULL CHECK (delta <> 0),
    balance_after INTEGER NOT NULL CHECK (balance_after >= 0),
    reason        TEXT NOT NULL,
    reference     TEXT NOT NULL DEFAULT '',
    created_at    INTEGER NOT NULL
);
CREATE INDEX bean_log_by_user ON bean_log (user_id, id);

CREATE TABLE sessions (
    sid        TEXT PRIMARY KEY,
    user_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL,
    expires_at INTEGER NOT NULL
);
CREATE INDEX sessions_by_user ON sessions (user_id);

CREATE TABLE images (
    id         INTEGER PRIMARY KEY,
    user_id    INTEGER REFERENCES users(id) ON DELETE CASCADE,
    format     TEXT NOT NULL CHECK (format IN ('png', 'jpeg')),
    bytes      BLOB NOT NULL,
    created_at INTEGER NOT NULL
);

CREATE TABLE tasks (
    id           INTEGER PRIMARY KEY,
    kind         TEXT NOT NULL CHECK (kind IN ('app', 'screenshot', 'featured')),
    title        TEXT NOT NULL,
    description  TEXT NOT NULL DEFAULT '',
    icon_url     TEXT NOT NULL DEFAULT '',
    page_url     TEXT NOT NULL DEFAULT '',
    url_scheme   TEXT NOT NULL DEFAULT '',
    download_url TEXT NOT NULL DEFAULT '',
    store_id     TEXT NOT NULL DEFAULT '',
    click_url    TEXT NOT NULL DEFAULT '',
    beans        INTEGER NOT NULL DEFAULT 0 CHECK (beans >= 0),
    sort_order   INTEGER NOT NULL DEFAULT 0,
    active       INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1))
);

CREATE TABLE task_steps (
    id                INTEGER PRIMARY KEY,
    task_id           INTEGER NOT NULL REFERENCES tasks(id) ON DELETE CASCADE,
    step_order        INTEGER NOT NULL,
    kind              TEXT NOT NULL CHECK (kind IN ('install', 'sign', 'screenshot')),
    description       TEXT NOT NULL DEFAULT '',
    beans             INTEGER NOT NULL DEFAULT 0 CHECK (beans >= 0),
    day_offset        INTEGER NOT NULL DEFAULT 0,
    example_image_url TEXT NOT NULL DEFAULT '',
    UNIQUE (task_id, step_order)
);

CREATE TABLE task_progress (
    user_id      INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    step_id      INTEGER NOT NULL REFERENCES task_steps(id) ON DELETE CASCADE,
    completed_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, step_id)
);

CREATE TABLE screenshots (
    id          INTEGER PRIMARY KEY,
    user_id     INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    step_id     INTEGER NOT NULL REFERENCES task_steps(id),
    status      TEXT NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'approved', 'rejected')),
    created_at  INTEGER NOT NULL,
    reviewed_at INTEGER
);

CREATE TABLE screenshot_images (
    screenshot_id INTEGER NOT NULL REFERENCES screenshots(id) ON DELETE CASCADE,
    position      INTEGER NOT NULL,
    image_id      INTEGER NOT NULL REFERENCES images(id),
    PRIMARY KEY (screenshot_id, position)
);

CREATE TABLE offer_walls (
    id          INTEGER PRIMARY KEY,
    code        TEXT NOT NULL UNIQUE,
    name        TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    icon_url    TEXT NOT NULL DEFAULT '',
    sort_order  INTEGER NOT NULL DEFAULT 0,
    enabled     INTEGER NOT NULL DEFAULT 1 CHECK (enabled IN (0, 1))
);

CREATE TABLE offer_wall_opens (
    id         INTEGER PRIMARY KEY,
    user_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    wall_id    INTEGER NOT NULL REFERENCES offer_walls(id),
    created_at INTEGER NOT NULL
);

CREATE TABLE prizes (
    id             INTEGER PRIMARY KEY,
    order_type     INTEGER NOT NULL CHECK (order_type BETWEEN 1 AND 7),
    name           TEXT NOT NULL,
    description    TEXT NOT NULL DEFAULT '',
    image_url      TEXT NOT NULL DEFAULT '',
    price          INTEGER NOT NULL CHECK (price >= 0),
    face_value     INTEGER NOT NULL DEFAULT 0,
    stock          INTEGER NOT NULL DEFAULT 0 CHECK (stock >= 0),
    per_user_limit INTEGER NOT NULL DEFAULT 0 CHECK (per_user_limit >= 0),
    sort_order     INTEGER NOT NULL DEFAULT 0,
    active         INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1))
);

CREATE TABLE orders (
    id             INTEGER PRIMARY KEY,
    user_id        INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    prize_id       INTEGER NOT NULL REFERENCES prizes(id),
    order_type     INTEGER NOT NULL CHECK (order_type BETWEEN 1 AND 7),
    quantity       INTEGER NOT NULL DEFAULT 1 CHECK (quantity > 0),
    beans_spent    INTEGER NOT NULL CHECK (beans_spent >= 0),
    account        TEXT NOT NULL DEFAULT '',
    recipient_name TEXT NOT NULL DEFAULT '',
    phone          TEXT NOT NULL DEFAULT '',
    area           TEXT NOT NULL DEFAULT '',
    address        TEXT NOT NULL DEFAULT '',
    status         TEXT NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'delivered', 'cancelled')),
    delivery_code  TEXT NOT NULL DEFAULT '',
    created_at     INTEGER NOT NULL,
    delivered_at   INTEGER
);
CREATE INDEX orders_by_user ON orders (user_id, id);

CREATE TABLE posts (
    id          INTEGER PRIMARY KEY,
    user_id     INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    kind        TEXT NOT NULL CHECK (kind IN ('show', 'question', 'comment')),
    activity_id INTEGER,
    content     TEXT NOT NULL,
    hidden      INTEGER NOT NULL DEFAULT 0 CHECK (hidden IN (0, 1)),
    created_at  INTEGER NOT NULL
);
CREATE INDEX posts_by_kind ON posts (kind, id);

CREATE TABLE post_images (
    post_id  INTEGER NOT NULL REFERENCES posts(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    image_id INTEGER NOT NULL REFERENCES images(id),
    PRIMARY KEY (post_id, position)
);

CREATE TABLE replies (
    id         INTEGER PRIMARY KEY,
    post_id    INTEGER NOT NULL REFERENCES posts(id) ON DELETE CASCADE,
    user_id    INTEGER REFERENCES users(id) ON DELETE CASCADE,
    content    TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE INDEX replies_by_post ON replies (post_id, id);

CREATE TABLE messages (
    id         INTEGER PRIMARY KEY,
    user_id    INTEGER REFERENCES users(id) ON DELETE CASCADE,
    sender     TEXT NOT NULL CHECK (sender IN ('operator', 'user', 'system')),
    content    TEXT NOT NULL,
    is_read    INTEGER NOT NULL DEFAULT 0 CHECK (is_read IN (0, 1)),
    created_at INTEGER NOT NULL
);
CREATE INDEX messages_by_user ON messages (user_id, id);

CREATE TABLE scene_reports (
    id         INTEGER PRIMARY KEY,
    user_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    use_time   INTEGER NOT NULL DEFAULT 0,
    network    INTEGER NOT NULL DEFAULT 0,
    login_time INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL
);

CREATE TABLE push_opens (
    id         INTEGER PRIMARY KEY,
    user_id    INTEGER REFERENCES users(id) ON DELETE SET NULL,
    act        TEXT NOT NULL,
    num        INTEGER NOT NULL DEFAULT 1,
    operate    TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL
);
)sql";

// Version 2: what the task hall shows of a task and what a user has done
// with it. Tasks gain their one-line information, introduction, size, score,
// second tracking address and daily sign-in beans; steps gain the proof text
// and tip of a screenshot step, the number of pictures, the review request
// and a list of sample pictures (the single sample address moves there).
// Users join tasks, report downloads and sign in once a day; offer walls
// gain their new-offer count and advertised beans, and every tap on a wall
// is counted by its statistics name, with or without a user. Settings: the
// install route, the two entry flags and the six featured cards.
constexpr const char* kVersion2 = R"sql(
ALTER TABLE tasks ADD COLUMN info TEXT NOT NULL DEFAULT '';
ALTER TABLE tasks ADD COLUMN introduce TEXT NOT NULL DEFAULT '';
ALTER TABLE tasks ADD COLUMN app_size INTEGER NOT NULL DEFAULT 0;
ALTER TABLE tasks ADD COLUMN app_score INTEGER NOT NULL DEFAULT 0;
ALTER TABLE tasks ADD COLUMN verify_url TEXT NOT NULL DEFAULT '';
ALTER TABLE tasks ADD COLUMN sign_in_beans INTEGER NOT NULL DEFAULT 0 CHECK (sign_in_beans >= 0);

ALTER TABLE task_steps ADD COLUMN proof_text TEXT NOT NULL DEFAULT '';
ALTER TABLE task_steps ADD COLUMN proof_tip TEXT NOT NULL DEFAULT '';
ALTER TABLE task_steps ADD COLUMN picture_count INTEGER NOT NULL DEFAULT 1 CHECK (picture_count >= 0);
ALTER TABLE task_steps ADD COLUMN asks_review INTEGER NOT NULL DEFAULT 0 CHECK (asks_review IN (0, 1));
UPDATE task_steps SET proof_text = description WHERE kind = 'screenshot';

CREATE TABLE task_step_examples (
    step_id  INTEGER NOT NULL REFERENCES task_steps(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    url      TEXT NOT NULL,
    width    INTEGER NOT NULL DEFAULT 640 CHECK (width > 0),
    height   INTEGER NOT NULL DEFAULT 1136 CHECK (height > 0),
    PRIMARY KEY (step_id, position)
);
INSERT INTO task_step_examples (step_id, position, url)
    SELECT id, 0, example_image_url FROM task_steps WHERE example_image_url <> '';
ALTER TABLE task_steps DROP COLUMN example_image_url;

CREATE TABLE task_joins (
    user_id   INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    task_id   INTEGER NOT NULL REFERENCES tasks(id) ON DELETE CASCADE,
    joined_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, task_id)
);

CREATE TABLE task_downloads (
    id         INTEGER PRIMARY KEY,
    user_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    task_id    INTEGER NOT NULL REFERENCES tasks(id) ON DELETE CASCADE,
    status     TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL
);
CREATE INDEX task_downloads_by_task ON task_downloads (task_id, id);

CREATE TABLE task_sign_ins (
    user_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    task_id    INTEGER NOT NULL REFERENCES tasks(id) ON DELETE CASCADE,
    day        INTEGER NOT NULL,
    beans      INTEGER NOT NULL CHECK (beans > 0),
    step_id    INTEGER REFERENCES task_steps(id) ON DELETE SET NULL,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, task_id, day)
);

ALTER TABLE offer_walls ADD COLUMN new_offers INTEGER NOT NULL DEFAULT 0 CHECK (new_offers >= 0);
ALTER TABLE offer_walls ADD COLUMN bonus_beans INTEGER NOT NULL DEFAULT 0 CHECK (bonus_beans >= 0);

CREATE TABLE wall_clicks (
    id         INTEGER PRIMARY KEY,
    user_id    INTEGER REFERENCES users(id) ON DELETE SET NULL,
    name       TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE INDEX wall_clicks_by_name ON wall_clicks (name);

INSERT INTO settings (key, value) VALUES
    ('app_open', '0'),
    ('duty_view', '0'),
    ('activity_view', '1'),
    ('featured_ad', '0'),
    ('featured_dc', '0'),
    ('featured_fl', '0'),
    ('featured_qd', '0'),
    ('featured_sd', '0'),
    ('featured_xt', '0');
)sql";

// Version 3: the prize exchange as the client orders from it. A prize is
// one of three kinds (1 gift code, 2 goods sent by post, 3 card), has a
// short and a long description, a stock that may be -1 for plenty and a
// limit per user that may be -1 for none. QQ coins, phone credit and the
// Alipay and Tenpay transfers are no prizes: they are priced by the
// exchange_prices table (four amounts in yuan per kind) and the setting
// q_coin_beans (beans per Q coin). An order keeps what its type needs: the
// prize (types 3 to 5) or the amount (Q coins or yuan), the account, phone
// number or address, the name of what was ordered at that time, and what
// the operator handed out: a delivery note, a gift code or a card's number
// and password. Old prizes of the other order types give way to the price
// table, while their orders keep the prize's name and count its face value
// as their amount; a delivery code of an order that is neither a gift code
// nor a card becomes its delivery note.
constexpr const char* kVersion3 = R"sql(
CREATE TABLE exchange_prices (
    order_type INTEGER NOT NULL CHECK (order_type IN (2, 6, 7)),
    position   INTEGER NOT NULL CHECK (position BETWEEN 0 AND 3),
    amount     INTEGER NOT NULL CHECK (amount > 0),
    beans      INTEGER NOT NULL CHECK (beans >= 0),
    PRIMARY KEY (order_type, position),
    UNIQUE (order_type, amount)
);
INSERT INTO exchange_prices (order_type, position, amount, beans) VALUES
    (2, 0, 10, 1000), (2, 1, 20, 2000), (2, 2, 30, 3000), (2, 3, 50, 5000),
    (6, 0, 20, 2000), (6, 1, 30, 3000), (6, 2, 50, 5000), (6, 3, 100, 10000),
    (7, 0, 20, 2000), (7, 1, 30, 3000), (7, 2, 50, 5000), (7, 3, 100, 10000);
INSERT INTO settings (key, value) VALUES
    ('q_coin_beans', '100'),
    ('help_text', ''),
    ('appstore_review_url', '');

CREATE TABLE prizes_by_kind (
    id             INTEGER PRIMARY KEY,
    kind           INTEGER NOT NULL CHECK (kind IN (1, 2, 3)),
    name           TEXT NOT NULL,
    introduce      TEXT NOT NULL DEFAULT '',
    detail         TEXT NOT NULL DEFAULT '',
    image_url      TEXT NOT NULL DEFAULT '',
    price          INTEGER NOT NULL CHECK (price >= 0),
    stock          INTEGER NOT NULL DEFAULT 0 CHECK (stock >= -1),
    per_user_limit INTEGER NOT NULL DEFAULT -1 CHECK (per_user_limit = -1 OR per_user_limit > 0),
    sort_order     INTEGER NOT NULL DEFAULT 0,
    active         INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1))
);
INSERT INTO prizes_by_kind (id, kind, name, introduce, detail, image_url, price, stock, per_user_limit, sort_order, active)
    SELECT id, order_type - 2, name, name, description, image_url, price, stock,
        CASE per_user_limit WHEN 0 THEN -1 ELSE per_user_limit END, sort_order, active
    FROM prizes WHERE order_type BETWEEN 3 AND 5;

CREATE TABLE orders_by_type (
    id             INTEGER PRIMARY KEY,
    user_id        INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    order_type     INTEGER NOT NULL CHECK (order_type BETWEEN 1 AND 7),
    prize_id       INTEGER REFERENCES prizes_by_kind(id),
    product_name   TEXT NOT NULL,
    amount         INTEGER NOT NULL DEFAULT 1 CHECK (amount > 0),
    beans_spent    INTEGER NOT NULL CHECK (beans_spent >= 0),
    account        TEXT NOT NULL DEFAULT '',
    recipient_name TEXT NOT NULL DEFAULT '',
    phone          TEXT NOT NULL DEFAULT '',
    area           TEXT NOT NULL DEFAULT '',
    address        TEXT NOT NULL DEFAULT '',
    status         TEXT NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'delivered', 'cancelled')),
    delivery_note  TEXT NOT NULL DEFAULT '',
    delivery_code  TEXT NOT NULL DEFAULT '',
    card_number    TEXT NOT NULL DEFAULT '',
    created_at     INTEGER NOT NULL,
    delivered_at   INTEGER,
    CHECK ((prize_id IS NULL) = (order_type NOT BETWEEN 3 AND 5))
);
INSERT INTO orders_by_type (id, user_id, order_type, prize_id, product_name, amount, beans_spent, account, recipient_name,
        phone, area, address, status, delivery_note, delivery_code, created_at, delivered_at)
    SELECT orders.id, orders.user_id, orders.order_type,
        CASE WHEN orders.order_type BETWEEN 3 AND 5 THEN orders.prize_id END, prizes.name,
        CASE WHEN orders.order_type BETWEEN 3 AND 5 THEN 1 ELSE orders.quantity * MAX(prizes.face_value, 1) END,
        orders.beans_spent, orders.account, orders.recipient_name, orders.phone, orders.area, orders.address, orders.status,
        CASE WHEN orders.order_type IN (3, 5) THEN '' ELSE orders.delivery_code END,
        CASE WHEN orders.order_type IN (3, 5) THEN orders.delivery_code ELSE '' END,
        orders.created_at, orders.delivered_at
    FROM orders JOIN prizes ON prizes.id = orders.prize_id;

DROP TABLE orders;
DROP TABLE prizes;
ALTER TABLE prizes_by_kind RENAME TO prizes;
ALTER TABLE orders_by_type RENAME TO orders;
CREATE INDEX orders_by_user ON orders (user_id, id);
CREATE INDEX orders_by_prize ON orders (prize_id, user_id);
)sql";

// Version 4: the mini-games. A scratch card's chances come from valid
// invitees plus an operator's bonus, less the cards claimed; the live card's
// level is drawn when a chance exists. Shake draws are one free draw a day
// plus one per completed task step (plus a bonus). A guess period closes at
// a time of day; its bets are unique per user, and the drawn digit and the
// pay-out are written once.
constexpr const char* kVersion4 = R"sql(
CREATE TABLE scratch_prizes (
    level  INTEGER PRIMARY KEY CHECK (level BETWEEN 1 AND 7),
    beans  INTEGER NOT NULL CHECK (beans >= 0),
    weight INTEGER NOT NULL CHECK (weight >= 0)
);
INSERT INTO scratch_prizes (level, beans, weight) VALUES
    (1, 5000, 1), (2, 1000, 9), (3, 500, 30), (4, 200, 80), (5, 100, 180), (6, 50, 300), (7, 20, 400);

CREATE TABLE scratch_cards (
    user_id       INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
    bonus_chances INTEGER NOT NULL DEFAULT 0,
    claimed       INTEGER NOT NULL DEFAULT 0 CHECK (claimed >= 0),
    live_level    INTEGER NOT NULL DEFAULT 0 CHECK (live_level BETWEEN 0 AND 7),
    last_token    TEXT
);

CREATE TABLE scratch_claims (
    id         INTEGER PRIMARY KEY,
    user_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    level      INTEGER NOT NULL,
    beans      INTEGER NOT NULL,
    token      TEXT NOT NULL,
    created_at INTEGER NOT NULL
);

CREATE TABLE shake_users (
    user_id         INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
    day             INTEGER NOT NULL DEFAULT -1,
    free_used       INTEGER NOT NULL DEFAULT 0 CHECK (free_used >= 0),
    task_draws_used INTEGER NOT NULL DEFAULT 0 CHECK (task_draws_used >= 0),
    bonus_draws     INTEGER NOT NULL DEFAULT 0,
    last_token      TEXT,
    last_beans      INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE shake_draws (
    id         INTEGER PRIMARY KEY,
    user_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    day        INTEGER NOT NULL,
    kind       TEXT NOT NULL CHECK (kind IN ('free', 'task')),
    beans      INTEGER NOT NULL CHECK (beans >= 0),
    token      TEXT NOT NULL,
    created_at INTEGER NOT NULL
);

CREATE TABLE guess_periods (
    id        INTEGER PRIMARY KEY,
    close_at  INTEGER NOT NULL,
    base_pool INTEGER NOT NULL CHECK (base_pool >= 0),
    collected INTEGER NOT NULL DEFAULT 0 CHECK (collected >= 0),
    result    INTEGER CHECK (result BETWEEN 0 AND 9),
    winners   INTEGER NOT NULL DEFAULT 0,
    paid_out  INTEGER NOT NULL DEFAULT 0,
    drawn_at  INTEGER
);
CREATE INDEX guess_periods_open ON guess_periods (result, close_at);

CREATE TABLE guess_bets (
    period_id  INTEGER NOT NULL REFERENCES guess_periods(id),
    user_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    digit      INTEGER NOT NULL CHECK (digit BETWEEN 0 AND 9),
    beans      INTEGER NOT NULL CHECK (beans >= 0),
    won_beans  INTEGER NOT NULL DEFAULT 0 CHECK (won_beans >= 0),
    created_at INTEGER NOT NULL,
    PRIMARY KEY (period_id, user_id)
);

INSERT INTO settings (key, value) VALUES
    ('shake_free_per_day', '1'),
    ('shake_beans_min', '1'),
    ('shake_beans_max', '50'),
    ('guess_gold_limit', '100'),
    ('guess_bet_beans', '10'),
    ('guess_base_pool', '1000'),
    ('guess_close_seconds', '72000');
)sql";

// Version 5: the hits on the tracking addresses of the tasks (the two the
// client calls when a user installs), one row a hit.
constexpr const char* kVersion5 = R"sql(
CREATE TABLE tracking_hits (
    id         INTEGER PRIMARY KEY,
    kind       TEXT NOT NULL CHECK (kind IN ('jump', 'verify')),
    task_id    INTEGER NOT NULL REFERENCES tasks(id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL
);
CREATE INDEX tracking_hits_by_task ON tracking_hits (task_id, kind);
)sql";

// Version 6: the community's uploads. A question keeps its pictures;
// a user hides a message from the list by deleting it (system messages are
// shared, so the delete is kept per user); the token of each upload is
// remembered with its reply, so that the same upload sent again is stored
// once; the common questions are the operator's.
constexpr const char* kVersion6 = R"sql(
CREATE TABLE message_images (
    message_id INTEGER NOT NULL REFERENCES messages(id) ON DELETE CASCADE,
    position   INTEGER NOT NULL,
    image_id   INTEGER NOT NULL REFERENCES images(id),
    PRIMARY KEY (message_id, position)
);

CREATE TABLE message_hides (
    user_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    message_id INTEGER NOT NULL REFERENCES messages(id) ON DELETE CASCADE,
    hidden_at  INTEGER NOT NULL,
    PRIMARY KEY (user_id, message_id)
);

CREATE TABLE upload_tokens (
    sid        TEXT NOT NULL,
    method     TEXT NOT NULL,
    token      INTEGER NOT NULL,
    reply      TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (sid, method, token)
);

CREATE TABLE common_questions (
    id         INTEGER PRIMARY KEY,
    title      TEXT NOT NULL,
    content    TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0
);
)sql";

// Version 7: the beans a new user finds on their account after their first
// login, so that a demonstration can exchange a prize at once; 0 gives none.
constexpr const char* kVersion7 = R"sql(
INSERT INTO settings (key, value) VALUES
    ('welcome_beans', '0');
)sql";

// Version 8: the invitations. The ways to invite are the operator's texts
// (a "{url}" in a text becomes the user's invitation link); the shares of an
// invitation that clients report are kept one row each. The introduction,
// the beans for an invitee's first task and the address the links lead to
// are settings.
constexpr const char* kVersion8 = R"sql(
CREATE TABLE invite_methods (
    id         INTEGER PRIMARY KEY,
    output     TEXT NOT NULL,
    pic        TEXT NOT NULL DEFAULT '',
    sort_order INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE invite_shares (
    id         INTEGER PRIMARY KEY,
    user_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    platform   TEXT NOT NULL DEFAULT '',
    state      INTEGER NOT NULL CHECK (state IN (0, 1)),
    created_at INTEGER NOT NULL
);
CREATE INDEX invite_shares_by_user ON invite_shares (user_id, id);

INSERT INTO settings (key, value) VALUES
    ('invite_info', ''),
    ('invite_task_gold', '0'),
    ('invite_site_url', 'http://zomarvik.example/download');
)sql";

// Version 9: the show-off board and the daily activities. A show-off post is
// under review while it is hidden and not yet reviewed, not approved when it
// is hidden after its review, and approved when it is shown; approval pays
// the post's reward once. A reply remembers the beans it earned, so that the
// same reply sent again is answered as the first was. The daily activities
// carry their pictures by address, with the size read from the picture.
constexpr const char* kVersion9 = R"sql(
ALTER TABLE posts ADD COLUMN reviewed_at INTEGER;
ALTER TABLE posts ADD COLUMN reward INTEGER NOT NULL DEFAULT 0 CHECK (reward >= 0);
CREATE INDEX posts_by_user ON posts (user_id, kind, id);

ALTER TABLE replies ADD COLUMN beans INTEGER NOT NULL DEFAULT 0 CHECK (beans >= 0);
CREATE INDEX replies_by_author ON replies (post_id, user_id, id);

CREATE TABLE activities (
    id         INTEGER PRIMARY KEY,
    title      TEXT NOT NULL,
    content    TEXT NOT NULL DEFAULT '',
    cover_url  TEXT NOT NULL DEFAULT '',
    sort_order INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL
);

CREATE TABLE activity_pictures (
    activity_id INTEGER NOT NULL REFERENCES activities(id) ON DELETE CASCADE,
    position    INTEGER NOT NULL,
    url         TEXT NOT NULL,
    width       INTEGER NOT NULL DEFAULT 0 CHECK (width >= 0),
    height      INTEGER NOT NULL DEFAULT 0 CHECK (height >= 0),
    PRIMARY KEY (activity_id, position)
);

CREATE INDEX posts_by_activity ON posts (activity_id, kind, id);

INSERT INTO settings (key, value) VALUES
    ('show_gold_together', '200'),
    ('show_gold_alone', '100'),
    ('show_reply_beans', '5');
)sql";

// Version 10: share-to-earn. The operator's entries with their platform tasks
// (one per platform position), the page size of the list, and the rewards
// paid: a share once per user, entry and task, a praise once per user and
// entry, each kept by its primary key.
constexpr const char* kVersion10 = R"sql(
CREATE TABLE share_entries (
    id             INTEGER PRIMARY KEY,
    content        TEXT NOT NULL,
    lead_in        TEXT NOT NULL DEFAULT '',
    link           TEXT NOT NULL,
    picture_url    TEXT NOT NULL DEFAULT '',
    picture_width  INTEGER NOT NULL DEFAULT 0,
    picture_height INTEGER NOT NULL DEFAULT 0,
    praise_beans   INTEGER NOT NULL DEFAULT 0 CHECK (praise_beans >= 0),
    published_at   INTEGER NOT NULL
);

CREATE TABLE share_tasks (
    id       INTEGER PRIMARY KEY,
    entry_id INTEGER NOT NULL REFERENCES share_entries(id) ON DELETE CASCADE,
    position INTEGER NOT NULL CHECK (position BETWEEN 0 AND 5),
    beans    INTEGER NOT NULL CHECK (beans >= 0),
    UNIQUE (entry_id, position)
);

CREATE TABLE share_rewards (
    user_id  INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    entry_id INTEGER NOT NULL REFERENCES share_entries(id) ON DELETE CASCADE,
    task_id  INTEGER NOT NULL REFERENCES share_tasks(id) ON DELETE CASCADE,
    beans    INTEGER NOT NULL,
    paid_at  INTEGER NOT NULL,
    PRIMARY KEY (user_id, entry_id, task_id)
);

CREATE TABLE share_praises (
    user_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    entry_id   INTEGER NOT NULL REFERENCES share_entries(id) ON DELETE CASCADE,
    beans      INTEGER NOT NULL,
    praised_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, entry_id)
);
CREATE INDEX share_praises_by_entry ON share_praises (entry_id);

INSERT INTO settings (key, value) VALUES
    ('share_page_size', '5');
)sql";

// Version 11: the sessions are found by age for the expiry sweep and per
// user by age, so that a login sweeps and trims in a few index steps however
// many sessions there are. Pictures are counted per user by time, and the bytes
// of all stored pictures are kept as a running total for the storage cap.
constexpr const char* kVersion11 = R"sql(
DROP INDEX sessions_by_user;
CREATE INDEX sessions_by_user ON sessions (user_id, created_at);
CREATE INDEX sessions_by_expiry ON sessions (expires_at);
CREATE INDEX images_by_user ON images (user_id, created_at);

CREATE TABLE image_storage (
    id    INTEGER PRIMARY KEY CHECK (id = 1),
    bytes INTEGER NOT NULL
);
INSERT INTO image_storage (id, bytes) SELECT 1, COALESCE(SUM(length(bytes)), 0) FROM images;
CREATE TRIGGER image_storage_grows AFTER INSERT ON images BEGIN
    UPDATE image_storage SET bytes = bytes + length(NEW.bytes) WHERE id = 1;
END;
CREATE TRIGGER image_storage_shrinks AFTER DELETE ON images BEGIN
    UPDATE image_storage SET bytes = bytes - length(OLD.bytes) WHERE id = 1;
END;

INSERT INTO settings (key, value) VALUES
    ('pictures_per_user_per_day', '60'),
    ('picture_storage_bytes', '2147483648');
)sql";

// Version 12: a page of the task list is read in list order from an index,
// without sorting the tasks in a temporary table, and a user's latest
// screenshot of a step is found in an index instead of by reading every
// screenshot, once for each step of a page.
constexpr const char* kVersion12 = R"sql(
CREATE INDEX tasks_in_list_order ON tasks (sort_order);
CREATE INDEX screenshots_by_user_step ON screenshots (user_id, step_id, id);
)sql";

// Version 13: every list and count a user reads costs the same however much
// the service holds. The board is read in its order from an index (a post
// shows from its approval); invitees, a user's invitation income and unread
// messages are found in indexes; the message list is read in its order from
// an index per owner. Counts that would read a user's whole history are kept
// with the writes, by triggers: per user, the lines of the bean log (and of
// income), the orders, the listed messages less the system messages (the
// user's own, less those deleted, less the system messages the user deleted)
// the show-off chances (delivered goods less show-off posts not refused) and
// the beans invitations brought;
// for everyone, the system messages and the posts on the board; per post, its
// replies. Lines of the bean log (also within income or spending, spending
// counted negative), orders and replies are numbered in their owner's list
// as they are written ("place", from 1), so that a page of such a list is
// found by its number in an index, without stepping over the pages before it.
constexpr const char* kVersion13 = R"sql(
CREATE INDEX posts_on_board ON posts (kind, hidden, COALESCE(reviewed_at, created_at), id);
CREATE INDEX users_by_inviter ON users (invited_by);
CREATE INDEX messages_in_list ON messages (user_id, created_at, id);
CREATE INDEX messages_unread ON messages (user_id, sender) WHERE is_read = 0;

ALTER TABLE bean_log ADD COLUMN place INTEGER NOT NULL DEFAULT 0;
ALTER TABLE bean_log ADD COLUMN kind_place INTEGER NOT NULL DEFAULT 0;
UPDATE bean_log SET place = numbered.place, kind_place = numbered.kind_place
    FROM (SELECT id, ROW_NUMBER() OVER (PARTITION BY user_id ORDER BY id) AS place,
            (CASE WHEN delta > 0 THEN 1 ELSE -1 END) * ROW_NUMBER() OVER (PARTITION BY user_id, delta > 0 ORDER BY id)
                AS kind_place
        FROM bean_log) AS numbered
    WHERE numbered.id = bean_log.id;
CREATE INDEX bean_log_in_place ON bean_log (user_id, place);
CREATE INDEX bean_log_in_kind_place ON bean_log (user_id, kind_place);

ALTER TABLE orders ADD COLUMN place INTEGER NOT NULL DEFAULT 0;
UPDATE orders SET place = numbered.place
    FROM (SELECT id, ROW_NUMBER() OVER (PARTITION BY user_id ORDER BY id) AS place FROM orders) AS numbered
    WHERE numbered.id = orders.id;
CREATE INDEX orders_in_place ON orders (user_id, place);

ALTER TABLE replies ADD COLUMN place INTEGER NOT NULL DEFAULT 0;
UPDATE replies SET place = numbered.place
    FROM (SELECT id, ROW_NUMBER() OVER (PARTITION BY post_id ORDER BY id) AS place FROM replies) AS numbered
    WHERE numbered.id = replies.id;
CREATE INDEX replies_in_place ON replies (post_id, place);

CREATE TABLE user_counts (
    user_id        INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
    ledger_lines   INTEGER NOT NULL DEFAULT 0,
    income_lines   INTEGER NOT NULL DEFAULT 0,
    orders         INTEGER NOT NULL DEFAULT 0,
    own_messages   INTEGER NOT NULL DEFAULT 0,
    show_chances   INTEGER NOT NULL DEFAULT 0,
    invite_beans   INTEGER NOT NULL DEFAULT 0
);
INSERT INTO user_counts (user_id, ledger_lines, income_lines, orders, own_messages, show_chances, invite_beans)
    SELECT users.id,
        (SELECT COUNT(*) FROM bean_log WHERE bean_log.user_id = users.id),
        (SELECT COUNT(*) FROM bean_log WHERE bean_log.user_id = users.id AND delta > 0),
        (SELECT COUNT(*) FROM orders WHERE orders.user_id = users.id),
        (SELECT COUNT(*) FROM messages WHERE messages.user_id = users.id)
            - (SELECT COUNT(*) FROM message_hides WHERE message_hides.user_id = users.id),
        (SELECT COUNT(*) FROM orders WHERE orders.user_id = users.id AND order_type = 4 AND status = 'delivered')
            - (SELECT COUNT(*) FROM posts WHERE posts.user_id = users.id AND kind = 'show'
                AND NOT (hidden = 1 AND reviewed_at IS NOT NULL)),
        (SELECT COALESCE(SUM(delta), 0) FROM bean_log WHERE bean_log.user_id = users.id
            AND reason IN ('invite_install', 'invite_task'))
    FROM users;
CREATE TABLE list_totals (
    name  TEXT PRIMARY KEY,
    total INTEGER NOT NULL
);
INSERT INTO list_totals (name, total) VALUES
    ('board_posts', (SELECT COUNT(*) FROM posts WHERE kind = 'show' AND hidden = 0)),
    ('system_messages', (SELECT COUNT(*) FROM messages WHERE user_id IS NULL));

CREATE TRIGGER user_counts_open AFTER INSERT ON users BEGIN
    INSERT INTO user_counts (user_id) VALUES (NEW.id);
END;

CREATE TRIGGER ledger_lines_grow AFTER INSERT ON bean_log BEGIN
    UPDATE user_counts SET ledger_lines = ledger_lines + 1, income_lines = income_lines + (NEW.delta > 0),
        invite_beans = invite_beans + (NEW.reason IN ('invite_install', 'invite_task')) * NEW.delta
        WHERE user_id = NEW.user_id;
    UPDATE bean_log SET
        place = (SELECT ledger_lines FROM user_counts WHERE user_id = NEW.user_id),
        kind_place = (SELECT CASE WHEN NEW.delta > 0 THEN income_lines ELSE income_lines - ledger_lines END
            FROM user_counts WHERE user_id = NEW.user_id)
        WHERE id = NEW.id;
END;
CREATE TRIGGER ledger_lines_shrink AFTER DELETE ON bean_log BEGIN
    UPDATE user_counts SET ledger_lines = ledger_lines - 1, income_lines = income_lines - (OLD.delta > 0),
        invite_beans = invite_beans - (OLD.reason IN ('invite_install', 'invite_task')) * OLD.delta
        WHERE user_id = OLD.user_id;
END;

CREATE TRIGGER orders_grow AFTER INSERT ON orders BEGIN
    UPDATE user_counts SET orders = orders + 1,
        show_chances = show_chances + (NEW.order_type = 4 AND NEW.status = 'delivered') WHERE user_id = NEW.user_id;
    UPDATE orders SET place = (SELECT orders FROM user_counts WHERE user_id = NEW.user_id) WHERE id = NEW.id;
END;
CREATE TRIGGER orders_shrink AFTER DELETE ON orders BEGIN
    UPDATE user_counts SET orders = orders - 1,
        show_chances = show_chances - (OLD.order_type = 4 AND OLD.status = 'delivered') WHERE user_id = OLD.user_id;
END;
CREATE TRIGGER orders_change AFTER UPDATE OF user_id, order_type, status ON orders BEGIN
    UPDATE user_counts SET orders = orders - 1,
        show_chances = show_chances - (OLD.order_type = 4 AND OLD.status = 'delivered') WHERE user_id = OLD.user_id;
    UPDATE user_counts SET orders = orders + 1,
        show_chances = show_chances + (NEW.order_type = 4 AND NEW.status = 'delivered') WHERE user_id = NEW.user_id;
END;

CREATE TRIGGER show_posts_grow AFTER INSERT ON posts BEGIN
    UPDATE user_counts SET show_chances = show_chances
        - (NEW.kind = 'show' AND NOT (NEW.hidden = 1 AND NEW.reviewed_at IS NOT NULL)) WHERE user_id = NEW.user_id;
    UPDATE list_totals SET total = total + (NEW.kind = 'show' AND NEW.hidden = 0) WHERE name = 'board_posts';
END;
CREATE TRIGGER show_posts_shrink AFTER DELETE ON posts BEGIN
    UPDATE user_counts SET show_chances = show_chances
        + (OLD.kind = 'show' AND NOT (OLD.hidden = 1 AND OLD.reviewed_at IS NOT NULL)) WHERE user_id = OLD.user_id;
    UPDATE list_totals SET total = total - (OLD.kind = 'show' AND OLD.hidden = 0) WHERE name = 'board_posts';
END;
CREATE TRIGGER show_posts_change AFTER UPDATE OF user_id, kind, hidden, reviewed_at ON posts BEGIN
    UPDATE user_counts SET show_chances = show_chances
        + (OLD.kind = 'show' AND NOT (OLD.hidden = 1 AND OLD.reviewed_at IS NOT NULL)) WHERE user_id = OLD.user_id;
    UPDATE user_counts SET show_chances = show_chances
        - (NEW.kind = 'show' AND NOT (NEW.hidden = 1 AND NEW.reviewed_at IS NOT NULL)) WHERE user_id = NEW.user_id;
    UPDATE list_totals SET total = total - (OLD.kind = 'show' AND OLD.hidden = 0) + (NEW.kind = 'show' AND NEW.hidden = 0)
        WHERE name = 'board_posts';
END;

CREATE TRIGGER own_messages_grow AFTER INSERT ON messages BEGIN
    UPDATE user_counts SET own_messages = own_messages + 1 WHERE user_id = NEW.user_id;
    UPDATE list_totals SET total = total + (NEW.user_id IS NULL) WHERE name = 'system_messages';
END;
CREATE TRIGGER own_messages_shrink AFTER DELETE ON messages BEGIN
    UPDATE user_counts SET own_messages = own_messages - 1 WHERE user_id = OLD.user_id;
    UPDATE list_totals SET total = total - (OLD.user_id IS NULL) WHERE name = 'system_messages';
END;
CREATE TRIGGER message_hides_grow AFTER INSERT ON message_hides BEGIN
    UPDATE user_counts SET own_messages = own_messages - 1 WHERE user_id = NEW.user_id;
END;
CREATE TRIGGER message_hides_shrink AFTER DELETE ON message_hides BEGIN
    UPDATE user_counts SET own_messages = own_messages + 1 WHERE user_id = OLD.user_id;
END;

ALTER TABLE posts ADD COLUMN reply_count INTEGER NOT NULL DEFAULT 0;
UPDATE posts SET reply_count = (SELECT COUNT(*) FROM replies WHERE replies.post_id = posts.id);
CREATE TRIGGER post_replies_grow AFTER INSERT ON replies BEGIN
    UPDATE posts SET reply_count = reply_count + 1 WHERE id = NEW.post_id;
    UPDATE replies SET place = (SELECT reply_count FROM posts WHERE id = NEW.post_id) WHERE id = NEW.id;
END;
CREATE TRIGGER post_replies_shrink AFTER DELETE ON replies BEGIN
    UPDATE posts SET reply_count = reply_count - 1 WHERE id = OLD.post_id;
END;
)sql";

// Version 14: the outcome of every write that pays, charges or stores a
// user's text is kept with the request token that named it, per user and
// method, so that the same action sent again is answered and not done again
// (see RequestTokens); it replaces the uploads' tokens, which were kept per
// session whatever the content.
constexpr const char* kVersion14 = R"sql(
DROP TABLE upload_tokens;

CREATE TABLE request_tokens (
    user_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    method     TEXT NOT NULL,
    token      TEXT NOT NULL,
    content    TEXT NOT NULL,
    reply      TEXT NOT NULL,
    kept_until INTEGER NOT NULL,
    PRIMARY KEY (user_id, method, token)
);
CREATE INDEX request_tokens_by_age ON request_tokens (kept_until);
)sql";

// Version 15: a post keeps the time from which it shows on the board
// ("shown_at": its approval, or its writing when it was never reviewed) in a
// column of its own, kept by triggers, so that the board's index holds
// everything a page needs to find its posts: the posts before a deep page
// are stepped over in the index without reading their rows.
constexpr const char* kVersion15 = R"sql(
ALTER TABLE posts ADD COLUMN shown_at INTEGER NOT NULL DEFAULT 0;
UPDATE posts SET shown_at = COALESCE(reviewed_at, created_at);
DROP INDEX posts_on_board;
CREATE INDEX posts_on_board ON posts (kind, hidden, shown_at, id);
CREATE TRIGGER posts_shown_at_written AFTER INSERT ON posts BEGIN
    UPDATE posts SET shown_at = COALESCE(NEW.reviewed_at, NEW.created_at) WHERE id = NEW.id;
END;
CREATE TRIGGER posts_shown_at_changed AFTER UPDATE OF reviewed_at, created_at ON posts BEGIN
    UPDATE posts SET shown_at = COALESCE(NEW.reviewed_at, NEW.created_at) WHERE id = NEW.id;
END;
)sql";

// Version 16: the reports anyone may send without a session (offer-wall
// clicks, tracking hits, push openings) are counted as they arrive, in
// tables of counts kept by triggers, so that a count is read in one index
// step however many rows there are; the rows are found by age, so that old
// ones are pruned a few at a time while the counts stay.
constexpr const char* kVersion16 = R"sql(
CREATE TABLE wall_click_counts (
    name   TEXT PRIMARY KEY,
    clicks INTEGER NOT NULL
) WITHOUT ROWID;
INSERT INTO wall_click_counts (name, clicks) SELECT name, COUNT(*) FROM wall_clicks GROUP BY name;
CREATE TRIGGER wall_clicks_counted AFTER INSERT ON wall_clicks BEGIN
    INSERT INTO wall_click_counts (name, clicks) VALUES (NEW.name, 1)
        ON CONFLICT (name) DO UPDATE SET clicks = clicks + 1;
END;
DROP INDEX wall_clicks_by_name;
CREATE INDEX wall_clicks_by_age ON wall_clicks (created_at);

CREATE TABLE tracking_counts (
    task_id INTEGER NOT NULL REFERENCES tasks(id) ON DELETE CASCADE,
    kind    TEXT NOT NULL,
    hits    INTEGER NOT NULL,
    PRIMARY KEY (task_id, kind)
) WITHOUT ROWID;
INSERT INTO tracking_counts (task_id, kind, hits) SELECT task_id, kind, COUNT(*) FROM tracking_hits GROUP BY task_id, kind;
CREATE TRIGGER tracking_hits_counted AFTER INSERT ON tracking_hits BEGIN
    INSERT INTO tracking_counts (task_id, kind, hits) VALUES (NEW.task_id, NEW.kind, 1)
        ON CONFLICT (task_id, kind) DO UPDATE SET hits = hits + 1;
END;
CREATE INDEX tracking_hits_by_age ON tracking_hits (created_at);

CREATE TABLE push_open_counts (
    act   TEXT PRIMARY KEY,
    opens INTEGER NOT NULL
) WITHOUT ROWID;
INSERT INTO push_open_counts (act, opens) SELECT act, COUNT(*) FROM push_opens GROUP BY act;
CREATE TRIGGER push_opens_counted AFTER INSERT ON push_opens BEGIN
    INSERT INTO push_open_counts (act, opens) VALUES (NEW.act, 1)
        ON CONFLICT (act) DO UPDATE SET opens = opens + 1;
END;
CREATE INDEX push_opens_by_age ON push_opens (created_at);
)sql";

// Version 17: a picture keeps its size in pixels, taken when it is stored,
// so that the replies that list pictures need not read the pictures' bytes;
// pictures stored before have none and are measured from their bytes. An
// activity's comments are indexed with their state, so that counting the
// shown ones reads the index alone.
constexpr const char* kVersion17 = R"sql(
ALTER TABLE images ADD COLUMN width INTEGER;
ALTER TABLE images ADD COLUMN height INTEGER;

DROP INDEX posts_by_activity;
CREATE INDEX posts_by_activity ON posts (activity_id, kind, hidden, id);
)sql";

// Version 18: the board counts the changes of what it shows (a post coming
// on or leaving it, or moving in its order), so that where a page found by
// its number begins, once found, is known to hold until the next change.
constexpr const char* kVersion18 = R"sql(
INSERT INTO list_totals (name, total) VALUES ('board_changes', 0);
CREATE TRIGGER board_changes_on_insert AFTER INSERT ON posts WHEN NEW.kind = 'show' AND NEW.hidden = 0 BEGIN
    UPDATE list_totals SET total = total + 1 WHERE name = 'board_changes';
END;
CREATE TRIGGER board_changes_on_delete AFTER DELETE ON posts WHEN OLD.kind = 'show' AND OLD.hidden = 0 BEGIN
    UPDATE list_totals SET total = total + 1 WHERE name = 'board_changes';
END;
CREATE TRIGGER board_changes_on_update AFTER UPDATE OF id, kind, hidden, shown_at ON posts
    WHEN ((OLD.kind = 'show' AND OLD.hidden = 0) OR (NEW.kind = 'show' AND NEW.hidden = 0))
        AND (OLD.id IS NOT NEW.id OR OLD.kind IS NOT NEW.kind OR OLD.hidden IS NOT NEW.hidden
            OR OLD.shown_at IS NOT NEW.shown_at) BEGIN
    UPDATE list_totals SET total = total + 1 WHERE name = 'board_changes';
END;
)sql";

// Version 19: an activity's comments are numbered as they are written
// ("place", from 1, hidden ones too, so that hiding one moves no other), and
// the activity keeps the number of its last comment and the count of its
// shown ones, by triggers, so that a page of its comments is found by its
// number in an index, without stepping over the pages before it, and no
// read counts the comments. A comment stays with the activity it was written
// to.
constexpr const char* kVersion19 = R"sql(
ALTER TABLE activities ADD COLUMN comment_places INTEGER NOT NULL DEFAULT 0;
ALTER TABLE activities ADD COLUMN comment_count INTEGER NOT NULL DEFAULT 0;
ALTER TABLE posts ADD COLUMN place INTEGER NOT NULL DEFAULT 0;
UPDATE posts SET place = numbered.place
    FROM (SELECT id, ROW_NUMBER() OVER (PARTITION BY activity_id ORDER BY id) AS place
        FROM posts WHERE kind = 'comment') AS numbered
    WHERE numbered.id = posts.id;
UPDATE activities SET
    comment_places = (SELECT COUNT(*) FROM posts WHERE kind = 'comment' AND activity_id = activities.id),
    comment_count = (SELECT COUNT(*) FROM posts WHERE kind = 'comment' AND activity_id = activities.id AND hidden = 0);
DROP INDEX posts_by_activity;
CREATE INDEX comments_in_place ON posts (activity_id, place) WHERE kind = 'comment';

CREATE TRIGGER activity_comments_grow AFTER INSERT ON posts WHEN NEW.kind = 'comment' BEGIN
    UPDATE activities SET comment_places = comment_places + 1, comment_count = comment_count + (NEW.hidden = 0)
        WHERE id = NEW.activity_id;
    UPDATE posts SET place = COALESCE((SELECT comment_places FROM activities WHERE id = NEW.activity_id), 0)
        WHERE id = NEW.id;
END;
CREATE TRIGGER activity_comments_shrink AFTER DELETE ON posts WHEN OLD.kind = 'comment' BEGIN
    UPDATE activities SET comment_count = comment_count - (OLD.hidden = 0) WHERE id = OLD.activity_id;
END;
CREATE TRIGGER activity_comments_shown AFTER UPDATE OF hidden ON posts WHEN NEW.kind = 'comment' BEGIN
    UPDATE activities SET comment_count = comment_count + (NEW.hidden = 0) - (OLD.hidden = 0)
        WHERE id = NEW.activity_id;
END;
)sql";

// Version 20: pictures that were decoded for a user and then refused take
// places of the user's pictures of the day as stored ones do, so that the
// work of decoding them is bounded by the same quota.
constexpr const char* kVersion20 = R"sql(
CREATE TABLE refused_pictures (
    id         INTEGER PRIMARY KEY,
    user_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    pictures   INTEGER NOT NULL CHECK (pictures > 0),
    created_at INTEGER NOT NULL
);
CREATE INDEX refused_pictures_by_user ON refused_pictures (user_id, created_at);
)sql";

constexpr std::array kMigrations { kVersion1, kVersion2, kVersion3, kVersion4, kVersion5, kVersion6, kVersion7,
    kVersion8, kVersion9, kVersion10, kVersion11, kVersion12, kVersion13, kVersion14, kVersion15,
    kVersion16, kVersion17, kVersion18, kVersion19, kVersion20 };

}

int Schema::latestVersion()
{
    return static_cast<int>(kMigrations.size());
}

int Schema::version(SQLite::Database& connection)
{
    return connection.execAndGet("PRAGMA user_version").getInt();
}

void Schema::migrate(SQLite::Database& connection)
{
    migrateTo(connection, latestVersion());
}

void Schema::migrateTo(SQLite::Database& connection, int targetVersion)
{
    int current = version(connection);
    if (current > latestVersion())
        throw std::runtime_error("database schema version " + std::to_string(current)
            + " is newer than this program's " + std::to_string(latestVersion()));
    for (int next = current + 1; next <= std::min(targetVersion, latestVersion()); ++next) {
        SQLite::Transaction transaction(connection, SQLite::TransactionBehavior::IMMEDIATE);
        // Another process may have migrated the file while this one waited.
        if (version(connection) >= next)
            continue;
        connection.exec(kMigrations[next - 1]);
        connection.exec("PRAGMA user_version = " + std::to_string(next));
        transaction.commit();
    }
}

}
