// The application shell arrives in the next change.
