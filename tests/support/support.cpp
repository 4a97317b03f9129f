// Shared test fixtures are added here by each layer.
