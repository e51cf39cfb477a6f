// The one collection of the report document model: a doubly linked list filled at its ends and cleared as
// a whole, its node and a three-position iterator.  A node holds its own copy of the element (made by the
// element's copy constructor); lists of pointers never delete what the pointers point to — the container
// that filled the list (page, cell, table, document) deletes those objects itself.
#pragma once

template <class T> class TDocListNode {
public:
    explicit TDocListNode(const T& value) : value_(value) { Init(); }
    TDocListNode(const TDocListNode&) = delete;
    TDocListNode& operator=(const TDocListNode&) = delete;
    virtual ~TDocListNode() { Release(); }

    // While set, destroying this node destroys the whole chain behind it.
    virtual TDocListNode* SetOwned(bool flag) {
        owned_ = flag;
        return this;
    }
    // The stored copy, writable in place; valid as long as the node.
    virtual T& Value() { return value_; }
    virtual TDocListNode* SetValue(const T& value) {
        value_ = value;
        return this;
    }
    virtual TDocListNode* SetNext(TDocListNode* node) {
        next_ = node;
        return this;
    }
    virtual TDocListNode* GetNext() const { return next_; }
    virtual TDocListNode* SetPrevious(TDocListNode* node) {
        previous_ = node;
        return this;
    }
    virtual TDocListNode* GetPrevious() const { return previous_; }
    virtual void Init() {
        next_ = nullptr;
        previous_ = nullptr;
        owned_ = false;
    }
    // Frees the owned chain front to back, one node at a time: a long list never recurses deeply.
    virtual void Release() {
        while (owned_ && next_) {
            next_->owned_ = false;
            TDocListNode* following = next_->next_;
            delete next_;
            next_ = following;
        }
    }

private:
    TDocListNode* next_ = nullptr;
    TDocListNode* previous_ = nullptr;
    bool owned_ = false;
    T value_;
};

template <class T> class TDocIterator {
public:
    using Node = TDocListNode<T>;

    TDocIterator() = default;
    TDocIterator(const TDocIterator& other) { Set(other.previous_, other.current_, other.next_); }
    TDocIterator(Node* previous, Node* current, Node* next) { Set(previous, current, next); }
    explicit TDocIterator(Node* node) {
        if (node)
            Set(node->GetPrevious(), node, node->GetNext());
    }
    virtual ~TDocIterator() = default;

    virtual TDocIterator& Forward() {
        previous_ = current_;
        current_ = next_;
        next_ = current_ ? current_->GetNext() : nullptr;
        return *this;
    }
    virtual TDocIterator& Back() {
        next_ = current_;
        current_ = previous_;
        previous_ = current_ ? current_->GetPrevious() : nullptr;
        return *this;
    }
    // Only while the iterator stands on a node (compare with End() first).
    virtual T& Value() const { return current_->Value(); }
    virtual bool operator!=(const TDocIterator& other) const { return !(*this == other); }
    virtual bool operator==(const TDocIterator& other) const {
        return current_ == other.current_ && previous_ == other.previous_ && next_ == other.next_;
    }
    TDocIterator& operator=(const TDocIterator& other) {
        Set(other.previous_, other.current_, other.next_);
        return *this;
    }
    virtual void Set(Node* previous, Node* current, Node* next) {
        previous_ = previous;
        current_ = current;
        next_ = next;
    }
    Node* Current() const { return current_; }

private:
    Node* next_ = nullptr;
    Node* current_ = nullptr;
    Node* previous_ = nullptr;
};

template <class T> class TDocList {
public:
    using Node = TDocListNode<T>;
    using Iterator = TDocIterator<T>;

    TDocList() = default;
    TDocList(const TDocList&) = delete;
    TDocList& operator=(const TDocList&) = delete;
    virtual ~TDocList() { Clear(); }

    // Each returns the new count.
    virtual int PushFront(const T& value) {
        Node* node = new Node(value);
        if (head_) {
            node->SetNext(head_);
            head_->SetPrevious(node);
            head_ = node;
        } else {
            head_ = tail_ = node;
        }
        return ++count_;
    }
    virtual int PushBack(const T& value) {
        Node* node = new Node(value);
        if (tail_) {
            node->SetPrevious(tail_);
            tail_->SetNext(node);
            tail_ = node;
        } else {
            head_ = tail_ = node;
        }
        return ++count_;
    }
    virtual Iterator Begin() const { return Iterator(head_); }
    // Where Back() from the first element arrives.
    virtual Iterator BeforeBegin() const { return head_ ? Iterator(nullptr, nullptr, head_) : Iterator(); }
    // Where Forward() from the last element arrives; equals Begin() on an empty list.
    virtual Iterator End() const { return tail_ ? Iterator(tail_, nullptr, nullptr) : Iterator(); }
    virtual Iterator Last() const { return Iterator(tail_); }
    virtual bool IsEmpty() const { return head_ == nullptr; }
    virtual void Clear() {
        if (head_) {
            head_->SetOwned(true);
            delete head_;
        }
        head_ = tail_ = nullptr;
        count_ = 0;
    }
    virtual int Count() const { return count_; }

    Node* Head() const { return head_; }
    Node* Tail() const { return tail_; }
    // Calls fn with a reference to every element, front to back.
    template <class F> void Each(F fn) const {
        for (Node* node = head_; node; node = node->GetNext())
            fn(node->Value());
    }

private:
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    int count_ = 0;
};
