"""Peek & Find content build: authored sources in content/ -> runtime content directory."""
